/*
 * Turns help text into a flat list of typed blocks in one pass, looking one line ahead for
 * underlines. The title lookup then reads only that list, so it has to run on the parser's result.
 */
#include "help_document.h"

#include <sstream>

namespace {

// The empty check matters because the search also finds nothing in an empty line; a single
// matching character is enough.
bool underline(const std::string& line, char c) {
    return !line.empty() && line.find_first_not_of(c) == std::string::npos;
}

}  // namespace

std::vector<HelpBlock> parseHelpText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<HelpBlock> blocks;
    bool inParagraph = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool underlined = i + 1 < lines.size() && !line.empty();
        // Tested before the list case, so "- Keys" above "---" becomes a heading with its dash
        // kept.
        if (underlined && underline(lines[i + 1], '=')) {
            blocks.push_back({HelpBlock::Kind::Title, line});
            ++i;
            inParagraph = false;
        } else if (underlined && underline(lines[i + 1], '-')) {
            blocks.push_back({HelpBlock::Kind::Heading, line});
            ++i;
            inParagraph = false;
        } else if (line.empty()) {
            inParagraph = false;
        } else if (line.compare(0, 2, "- ") == 0) {
            blocks.push_back({HelpBlock::Kind::Point, line.substr(2)});
            inParagraph = false;
        } else if (inParagraph) {
            // The flag is set only right after a paragraph is pushed, so the last block exists and
            // is that paragraph.
            blocks.back().text += " " + line;
        } else {
            blocks.push_back({HelpBlock::Kind::Paragraph, line});
            inParagraph = true;
        }
    }
    return blocks;
}

std::string helpTitle(const std::vector<HelpBlock>& blocks) {
    for (const auto& b : blocks) {
        if (b.kind == HelpBlock::Kind::Title) return b.text;
    }
    return {};
}
