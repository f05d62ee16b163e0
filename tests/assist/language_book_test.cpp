// A language's opening books, checked in beside its list, are taken by a session on that
// language in both modes: its list read as glimra-assist --language reads it gives the key
// the books were made for, and the first recommendation is the book's opening.
#include <gtest/gtest.h>

#include <string>

#include "assist/bookFiles.h"
#include "assist/session.h"
#include "language_list.h"

namespace {

TEST(LanguageBook, TheItalianBooksAreTakenInNormalAndHardMode) {
    LanguageList list;
    ASSERT_EQ(readLanguageList(GLIMRA_SOURCE_DIR "/languages", "it", list), "");
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        glimra::AssistOptions options;
        options.threads = 2;
        options.hard = hard;
        options.language = list.language;
        std::string problem;
        options.book = glimra::loadAssistBook(glimra::defaultAssistBook(list.dictionary, hard), false, list.words,
                                              options, problem);
        ASSERT_EQ(problem, "");
        ASSERT_NE(options.book, nullptr);
        const std::string opening = options.book->opening;
        glimra::AssistSession session(list.words, options);
        session.start();
        EXPECT_TRUE(session.bookTaken());
        EXPECT_EQ(session.recommendation(), opening);
    }
}

}  // namespace
