// The help file: plain text of our own. The first line is the title, underlined with '='; a line
// underlined with '-' is a heading; a line starting "- " is a point of a list; other lines are
// paragraphs, and a blank line separates them.
#pragma once
#include <string>
#include <vector>

struct HelpBlock {
    enum class Kind { Title, Heading, Paragraph, Point };
    Kind kind;
    std::string text;
};

std::vector<HelpBlock> parseHelpText(const std::string& text);
// The document's title ("" when it has none).
std::string helpTitle(const std::vector<HelpBlock>& blocks);
