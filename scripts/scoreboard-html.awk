# The scoreboard as one self-contained HTML page, for scripts/score.sh --html.
#
#   SCOREBOARD_DICTIONARY=NAME awk -f scoreboard-html.awk -v programs=N -v top=N -v version=V \
#       -v words=N -v hash=SHA256 -v made=DATE SUMMARY... WORDS... PROGRAMFILES
#
# SUMMARY: one line per program, tab-separated: name, average as printed, total tries,
# found, tests, worst found, lost, time (s). WORDS: one line per test, tab-separated:
# index, word, tries, "found" or "lost" (a lost word counts as many tries as the harness
# counts it). PROGRAMFILES: one line per program, name, then the SHA-256 of its file.
# Everything is inline (style, chart, favicon), so the page opens anywhere with no
# network and no other file.

function esc(s) {
    gsub(/&/, "\\&amp;", s)
    gsub(/</, "\\&lt;", s)
    gsub(/>/, "\\&gt;", s)
    gsub(/"/, "\\&quot;", s)
    return s
}

# A round step for an axis from 0 to most: 1, 2 or 5 times a power of ten, at most
# six steps.
function axisStep(most,   step) {
    step = 1
    while (1) {
        if (most <= step * 6) return step
        if (most <= step * 2 * 6) return step * 2
        if (most <= step * 5 * 6) return step * 5
        step *= 10
    }
}

# Every file is read here, by its place among the arguments, so that an empty one
# shifts nothing.
BEGIN {
    dictionary = ENVIRON["SCOREBOARD_DICTIONARY"]
    for (p = 1; p <= programs; p++) {
        getline line <ARGV[p]
        split(line, f, "\t")
        name[p] = f[1]; average[p] = f[2]; totalTries[p] = f[3]; found[p] = f[4]
        tests[p] = f[5]; worst[p] = f[6]; lost[p] = f[7]; seconds[p] = f[8]
        while ((getline line <ARGV[programs + p]) > 0) {
            split(line, f, "\t")
            i = f[1] + 0
            word[i] = f[2]; tries[p, i] = f[3] + 0; how[p, i] = f[4]
            sum[i] += f[3]
            if (i + 1 > testCount) testCount = i + 1
            row = (f[4] == "lost" ? "lost" : f[3] + 0)
            count[p, row]++
            if (row == "lost") anyLost = 1
            else if (row > maxTries) maxTries = row
        }
    }
    for (p = 1; p <= programs; p++) {
        getline line <ARGV[2 * programs + 1]
        split(line, f, "\t")
        fileHash[p] = f[2]
    }
    exit
}

# A number of the name's bytes (FNV-1a, kept below 2^24 so that awk's doubles stay exact).
function nameHash(s,   h, i) {
    h = 2166136261 % 16777216
    for (i = 1; i <= length(s); i++) h = ((h * 16777619) % 16777216 + ord[substr(s, i, 1)] * 257) % 16777216
    return h
}

END {
    for (i = 1; i < 256; i++) ord[sprintf("%c", i)] = i
    # A program's colour goes by its name, not by its place: the same strategy has the
    # same colour on every page. Two names on the same colour: the later takes the next
    # one free.
    palette = "#0072b2 #e69f00 #009e73 #cc79a7 #56b4e9 #d55e00 #7f7f7f #000000"
    colours = split(palette, colour, " ")
    for (p = 1; p <= programs; p++) {
        c = nameHash(name[p]) % colours
        for (k = 0; k < colours && (((c + k) % colours + 1) in taken); k++) {
        }
        c = (c + k) % colours + 1
        if (p <= colours) taken[c] = 1
        fill[p] = colour[c]
    }
    # Found words past this many tries share one last bar: the axis stays readable for
    # 3 to 7 tries beside a baseline whose words take up to the limit.
    cap = 10
    over = maxTries > cap
    if (over) {
        for (p = 1; p <= programs; p++) {
            n = 0
            for (t = cap + 1; t <= maxTries; t++) n += count[p, t]
            count[p, cap + 1] = n
        }
        maxTries = cap + 1
    }

    print "<!DOCTYPE html>"
    print "<html lang=\"en\">"
    print "<head>"
    print "<meta charset=\"utf-8\">"
    print "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    print "<title>Scoreboard: " esc(dictionary) ", " programs " program" (programs == 1 ? "" : "s") "</title>"
    # Given inline, so that the browser asks no server for one.
    print "<link rel=\"icon\" href=\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3E%3Crect width='16' height='16' rx='3' fill='%23009e73'/%3E%3Crect x='3' y='8' width='3' height='5' fill='%23fff'/%3E%3Crect x='7' y='4' width='3' height='9' fill='%23fff'/%3E%3Crect x='11' y='6' width='3' height='7' fill='%23fff'/%3E%3C/svg%3E\">"
    print "<style>"
    print "body { font: 15px/1.4 system-ui, -apple-system, \"Segoe UI\", Roboto, \"DejaVu Sans\", sans-serif; color: #222; margin: 24px auto; max-width: 980px; padding: 0 16px; }"
    print "h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 17px; margin: 28px 0 8px; }"
    print "p.about { color: #555; margin: 0 0 16px; }"
    print "table { border-collapse: collapse; } th, td { padding: 4px 10px; border-bottom: 1px solid #ddd; }"
    print "th { text-align: left; background: #f4f4f4; } td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }"
    print "td.lost { color: #b00020; } span.key { margin-right: 6px; }"
    print "svg { max-width: 100%; height: auto; font-size: 12px; } svg text { fill: #333; } svg .axis line, svg .axis path { stroke: #888; }"
    print "svg .grid line { stroke: #e6e6e6; } svg text.count { font-size: 10px; } svg .title { font-size: 13px; font-weight: 600; }"
    print "code { font-size: 13px; word-break: break-all; } dl { display: grid; grid-template-columns: max-content 1fr; gap: 2px 14px; } dt { color: #555; } dd { margin: 0; }"
    print "</style>"
    print "</head>"
    print "<body>"
    print "<h1>Scoreboard</h1>"
    print "<p class=\"about\">The batch evaluation of " programs " program" (programs == 1 ? "" : "s") " on " esc(dictionary) \
        " (" words " words), made " esc(made) " by score.sh (glimra) " esc(version) ".</p>"

    # The table, as score.sh prints it.
    print "<h2>Results</h2>"
    print "<table id=\"results\">"
    print "<thead><tr><th>program</th><th class=\"n\">average</th><th class=\"n\">total tries</th><th class=\"n\">found</th><th class=\"n\">worst</th><th class=\"n\">time (s)</th></tr></thead>"
    print "<tbody>"
    for (p = 1; p <= programs; p++) {
        shownWorst = (found[p] > 0 ? worst[p] : "-") (lost[p] > 0 ? " (" lost[p] " lost)" : "")
        printf "<tr data-program=\"%s\"><td><span class=\"key\" style=\"color: %s\">&#9632;</span>%s</td><td class=\"n\">%s</td><td class=\"n\">%d</td><td class=\"n\">%d of %d</td><td class=\"n\">%s</td><td class=\"n\">%s</td></tr>\n", \
            esc(name[p]), fill[p], esc(name[p]), esc(average[p]), totalTries[p], found[p], tests[p], shownWorst, seconds[p]
    }
    print "</tbody>"
    print "</table>"

    chart()
    hardest()

    print "<h2>Dictionary and versions</h2>"
    print "<dl id=\"versions\">"
    print "<dt>score.sh</dt><dd>score.sh (glimra) " esc(version) "</dd>"
    print "<dt>dictionary</dt><dd>" esc(dictionary) "</dd>"
    print "<dt>words</dt><dd id=\"word-count\">" words "</dd>"
    print "<dt>SHA-256</dt><dd><code id=\"dictionary-hash\">" esc(hash) "</code></dd>"
    for (p = 1; p <= programs; p++)
        print "<dt>" esc(name[p]) "</dt><dd>program file SHA-256 <code>" esc(fileHash[p]) "</code></dd>"
    print "</dl>"
    print "</body>"
    print "</html>"
}

# The histograms of every program on one chart: a group of bars per number of tries (up
# to the cap, the found words past it in one last group), one bar per program with its
# count written on it, and the lost words in a group of their own to the right, past a
# gap and a dashed line. Bars share one scale; a count of one or more always shows.
function chart(   groups, barWidth, pad, groupWidth, gap, left, right, topMargin, plotHeight, width, height,
                  most, step, axisTop, x, y, h, p, t, key, labelEvery, lostX, n, legendX, legendWidth, cx, cy) {
    groups = maxTries + 0
    print "<h2>Tries per word</h2>"
    if (groups + anyLost == 0) {
        print "<p>No word was tested.</p>"
        return
    }
    gap = anyLost ? 36 : 0
    left = 64; right = 16; topMargin = 64; plotHeight = 300
    # The groups share what the page's width leaves (900 pixels in all), each bar 40 at
    # most and 3 at least, with a margin of a fifth of a bar on each side of a group; a
    # chart that cannot fit is wider and the browser scales it down.
    barWidth = int((900 - left - right - gap) / ((groups + anyLost) * (programs + 0.4)))
    if (barWidth > 40) barWidth = 40
    if (barWidth < 3) barWidth = 3
    pad = int(barWidth / 5 + 1)
    groupWidth = programs * barWidth + 2 * pad
    width = left + groups * groupWidth + gap + (anyLost ? groupWidth : 0) + right
    # Room for the legend above the bars, however few they are.
    legendWidth = 0
    for (p = 1; p <= programs; p++) legendWidth += length(name[p]) * 7 + 28
    if (width < left + legendWidth + right) width = left + legendWidth + right
    height = topMargin + plotHeight + 56

    most = 0
    for (p = 1; p <= programs; p++) {
        for (t = 1; t <= groups; t++) if (count[p, t] > most) most = count[p, t]
        if (count[p, "lost"] > most) most = count[p, "lost"]
    }
    step = axisStep(most > 0 ? most : 1)
    axisTop = step * int((most + step - 1) / step)
    if (axisTop == 0) axisTop = step

    printf "<svg id=\"histogram\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"Words found in each number of tries, and words lost, per program\">\n", \
        width, height, width, height

    # Grid and y axis.
    print "<g class=\"grid\">"
    for (y = 0; y <= axisTop; y += step)
        printf "<line x1=\"%d\" x2=\"%d\" y1=\"%.1f\" y2=\"%.1f\"/>\n", left, width - right, yAt(y, axisTop, topMargin, plotHeight), yAt(y, axisTop, topMargin, plotHeight)
    print "</g>"
    print "<g class=\"axis\" id=\"y-axis\">"
    printf "<line x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\"/>\n", left, left, topMargin, topMargin + plotHeight
    for (y = 0; y <= axisTop; y += step)
        printf "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\" dominant-baseline=\"middle\">%d</text>\n", left - 6, yAt(y, axisTop, topMargin, plotHeight), y
    printf "<text class=\"title\" transform=\"translate(16 %d) rotate(-90)\" text-anchor=\"middle\">words</text>\n", topMargin + plotHeight / 2
    print "</g>"

    # x axis: every group labelled when there is room, else every 2nd, 5th or 10th.
    labelEvery = groupWidth >= 20 ? 1 : (groupWidth * 2 >= 20 ? 2 : (groupWidth * 5 >= 20 ? 5 : 10))
    print "<g class=\"axis\" id=\"x-axis\">"
    printf "<line x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\"/>\n", left, left + groups * groupWidth, topMargin + plotHeight, topMargin + plotHeight
    for (t = 1; t <= groups; t++)
        if (t % labelEvery == 0 || (over && t == groups))
            printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%s</text>\n", left + (t - 0.5) * groupWidth, topMargin + plotHeight + 16, triesLabel(t)
    printf "<text class=\"title\" x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">tries to find the word</text>\n", left + groups * groupWidth / 2, topMargin + plotHeight + 40
    print "</g>"

    if (anyLost) {
        lostX = left + groups * groupWidth + gap
        print "<g class=\"lost-group\">"
        printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#fbecee\"/>\n", lostX - 6, topMargin, groupWidth + 12, plotHeight
        printf "<line x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\" stroke=\"#b00020\" stroke-dasharray=\"4 3\"/>\n", lostX - gap / 2, lostX - gap / 2, topMargin - 8, topMargin + plotHeight + 24
        printf "<line x1=\"%d\" x2=\"%d\" y1=\"%d\" y2=\"%d\" stroke=\"#888\"/>\n", lostX - 6, lostX + groupWidth + 6, topMargin + plotHeight, topMargin + plotHeight
        printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\" fill=\"#b00020\">lost</text>\n", lostX + groupWidth / 2, topMargin + plotHeight + 16
        print "</g>"
    }

    # The bars: one series per program.
    for (p = 1; p <= programs; p++) {
        printf "<g class=\"series\" data-program=\"%s\" fill=\"%s\">\n", esc(name[p]), fill[p]
        for (t = 1; t <= groups + anyLost; t++) {
            key = (t > groups ? "lost" : t)
            n = count[p, key] + 0
            if (n == 0) continue
            x = (key == "lost" ? lostX : left + (t - 1) * groupWidth) + pad + (p - 1) * barWidth
            h = n * plotHeight / axisTop
            if (h < 2) h = 2
            printf "<rect class=\"bar\" data-tries=\"%s\" data-count=\"%d\" x=\"%d\" y=\"%.1f\" width=\"%d\" height=\"%.1f\"><title>%s: %d word%s %s</title></rect>\n", \
                (key == "lost" ? "lost" : triesLabel(t)), n, x, topMargin + plotHeight - h, barWidth - 1, h, esc(name[p]), n, \
                (n == 1 ? "" : "s"), (key == "lost" ? "lost" : (over && t == groups ? "in more than " cap " tries" : "in " t " tr" (t == 1 ? "y" : "ies")))
            # The count on the bar, upright above it; turned on its side when the bar is
            # too narrow for it.
            cx = x + (barWidth - 1) / 2
            cy = topMargin + plotHeight - h - 3
            if (barWidth >= length(n "") * 7 + 2)
                printf "<text class=\"count\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n", cx, cy, n
            else
                printf "<text class=\"count\" transform=\"translate(%.1f %.1f) rotate(-90)\" dominant-baseline=\"middle\">%d</text>\n", cx, cy, n
        }
        print "</g>"
    }

    # The legend, top right, inside the chart so that a picture of it keeps it.
    legendX = width - right
    print "<g class=\"legend\">"
    for (p = programs; p >= 1; p--) {
        legendX -= length(name[p]) * 7 + 28
        printf "<rect x=\"%d\" y=\"12\" width=\"12\" height=\"12\" rx=\"2\" fill=\"%s\"/><text x=\"%d\" y=\"22\">%s</text>\n", \
            legendX, fill[p], legendX + 17, esc(name[p])
    }
    print "</g>"
    print "</svg>"
}

# The x axis's label of group t: its tries, and for the last bar of a capped axis "11+".
function triesLabel(t) {
    return over && t == maxTries ? (cap + 1) "+" : t ""
}

function yAt(value, axisTop, topMargin, plotHeight) {
    return topMargin + plotHeight - value * plotHeight / axisTop
}

# The hardest words: the most tries of all programs together first (a lost word counts
# as the harness counts it), ties in test order, each word once.
function hardest(   k, best, i, p, cell, lostCount) {
    if (top <= 0 || testCount == 0) return
    lostCount = lostTries()
    print "<h2>Hardest words</h2>"
    printf "<p class=\"about\">The words taking the most tries of all programs together%s.</p>\n", \
        (lostCount ? " (a lost word counts " lostCount " tries, as the harness counts it)" : "")
    print "<table id=\"hardest\">"
    printf "<thead><tr><th class=\"n\">#</th><th>word</th>"
    for (p = 1; p <= programs; p++) printf "<th class=\"n\">%s</th>", esc(name[p])
    print "<th class=\"n\">all</th></tr></thead>"
    print "<tbody>"
    for (k = 1; k <= top; k++) {
        best = -1
        for (i = 0; i < testCount; i++)
            if (!(word[i] in wordShown) && (best < 0 || sum[i] > sum[best])) best = i
        if (best < 0) break
        wordShown[word[best]] = 1
        printf "<tr data-word=\"%s\"><td class=\"n\">%d</td><td>%s</td>", esc(word[best]), k, esc(word[best])
        for (p = 1; p <= programs; p++) {
            cell = how[p, best] == "lost" ? "<td class=\"n lost\">lost</td>" : "<td class=\"n\">" tries[p, best] "</td>"
            printf "%s", cell
        }
        printf "<td class=\"n\">%d</td></tr>\n", sum[best]
    }
    print "</tbody>"
    print "</table>"
}

# The tries a lost word counts, read off the results (0 when none was lost).
function lostTries(   p, i) {
    for (p = 1; p <= programs; p++)
        for (i = 0; i < testCount; i++)
            if (how[p, i] == "lost") return tries[p, i]
    return 0
}
