// The session's answers as data: each line's kind and its error's kind, which a page acts
// on in place of the console's words, and the JSON they go out as.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assist/answer.h"
#include "assist/answerJson.h"
#include "assist/session.h"

namespace {

using glimra::AnswerError;
using glimra::AnswerNotice;
using glimra::AssistAnswer;

const std::vector<std::string> kWords = {"crane", "cramp", "brand", "trace", "react", "cider", "plumb"};

bool hasNotice(const AssistAnswer& answer, AnswerNotice::Kind kind) {
    for (const AnswerNotice& notice : answer.notices) {
        if (notice.kind == kind) return true;
    }
    return false;
}

// One game in hard mode, line after line: what each answer is, and the error's kind.
TEST(AssistAnswer, EachLineSaysWhatHappened) {
    struct Step {
        std::string line;
        AssistAnswer::Kind kind;
        std::optional<AnswerError::Kind> error;
        bool game;  // the board, the candidates and the recommendation are shown
    };
    using K = AssistAnswer::Kind;
    using E = AnswerError::Kind;
    // The secret is cider: crane gy..y leaves it alone, and refused then leaves nothing to
    // recommend.
    const std::vector<Step> steps = {
        {"undo", K::Undone, {}, false},
        {"eerie .y...", K::Error, E::Marks, false},
        {"crane gy..y", K::Played, {}, true},
        {"plumb .....", K::Error, E::HardMode, false},
        {"crane", K::Error, E::Line, false},
        {"cider gg...", K::Error, E::NothingFits, false},
        {"help", K::Help, {}, false},
        {"list", K::List, {}, false},
        {"review", K::Review, {}, false},
        {"refused", K::Refused, {}, true},
        {"refused", K::Error, E::NothingToRefuse, false},
        {"g.g.g", K::Error, E::NoRecommendation, false},
        {"undo", K::Undone, {}, true},
        {"crane gy..y", K::Played, {}, true},
        {"cider ggggg", K::Won, {}, true},
        {"new", K::NewGame, {}, true},
        {"", K::Nothing, {}, false},
        {"quit", K::Nothing, {}, false},
    };
    glimra::AssistOptions options;
    options.threads = 1;
    options.hard = true;
    glimra::AssistSession session(kWords, options);
    session.start();
    ASSERT_EQ(session.lastAnswer().kind, K::Started);
    EXPECT_TRUE(hasNotice(session.lastAnswer(), AnswerNotice::Kind::HardMode));
    EXPECT_EQ(session.lastAnswer().greeting->words, kWords.size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        const std::string text = session.handle(step.line);
        const AssistAnswer& answer = session.lastAnswer();
        EXPECT_EQ(answer.kind, step.kind) << text;
        ASSERT_EQ(answer.error.has_value(), step.error.has_value()) << text;
        if (answer.error) {
            EXPECT_EQ(answer.error->kind, *step.error) << text;
            EXPECT_EQ(answer.error->text, text);
            EXPECT_EQ(text.find(answer.error->reason), 7u) << text;  // after "Error: "
        }
        EXPECT_EQ(answer.game, step.game) << text;
        if (answer.game) {
            EXPECT_EQ(answer.candidates, session.candidateCount());
            EXPECT_EQ(answer.board.size(), static_cast<std::size_t>(session.triesSoFar()));
            // Nothing to recommend once the one candidate left is refused, and a note says why.
            const bool none = session.recommendation().empty();
            EXPECT_EQ(hasNotice(answer, AnswerNotice::Kind::OnlyCandidateRefused), none) << text;
            if (none) continue;
            ASSERT_TRUE(answer.recommendation);
            EXPECT_EQ(answer.recommendation->word, session.recommendation());
            EXPECT_EQ(answer.recommendation->tryNumber, session.triesSoFar() + 1);
        }
    }
    EXPECT_TRUE(session.finished());
}

// The JSON of an answer is text a page parses: quotes, backslashes and control characters
// escaped, a row as [word, marks], a figure with the console's one decimal.
TEST(AssistAnswer, GoesOutAsJson) {
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Played;
    answer.game = true;
    answer.board = {{"crane", "CRANE", glimra::kSolvedCode}};
    answer.candidates = 12;
    answer.shownCandidates = {"cider"};
    answer.recommendation = glimra::AnswerRecommendation{"cider", 2, false, 2.25, 3};
    answer.notices.push_back({AnswerNotice::Kind::TierSwitched, "a \"b\" \\ c\n\x1b[0m"});
    EXPECT_EQ(glimra::answerJson(answer),
              "{\"kind\":\"played\",\"board\":[[\"crane\",\"ggggg\"]],\"candidates\":12,\"shown\":[\"cider\"],"
              "\"recommendation\":{\"word\":\"cider\",\"try\":2,\"onlyCandidate\":false,\"expectedLeft\":2.2,"
              "\"worstLeft\":3},\"notices\":[{\"kind\":\"tierSwitched\",\"text\":\"a \\\"b\\\" \\\\ c\\n\\u001b[0m\"}]}");
    EXPECT_EQ(glimra::errorJson("noGame", "no game"),
              "{\"kind\":\"error\",\"notices\":[],\"error\":{\"kind\":\"noGame\",\"text\":\"Error: no game\\n\","
              "\"reason\":\"no game\"}}");
}

}  // namespace
