#include "cmdfile/CmdText.h"


namespace {

// Visits the text character by character, telling for each whether it
// stands inside double quotes. A quote character itself counts as outside.
template <typename Visit>
void ForEachWithQuotes(std::string_view text, Visit&& visit)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
            visit(i, false);
        } else {
            visit(i, quoted);
        }
    }
}

int FieldOf(std::string_view line, int n, std::string& out, bool quoteAware)
{
    if (n < 0)
        return -1;
    std::size_t start = 0;
    int field = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        if (!end && quoteAware && line[i] == '"')
            quoted = !quoted;
        if (end || (line[i] == ',' && !quoted)) {
            if (field == n) {
                // A field after the last separator, with nothing in it, is
                // missing rather than empty.
                if (end && start == line.size())
                    return -1;
                out.assign(line.substr(start, i - start));
                return static_cast<int>(out.size());
            }
            ++field;
            start = i + 1;
        }
    }
    return -1;
}

} // namespace

std::size_t FindComment(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close != std::string_view::npos)
                i = close;
        } else if (text.compare(i, 2, "//") == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

int StripComment(std::string& text)
{
    if (const std::size_t comment = FindComment(text); comment != std::string::npos)
        text.erase(comment);
    return static_cast<int>(text.size());
}

int StripChars(std::string& text, std::string_view set)
{
    // In place: what is kept moves down over what is removed.
    std::size_t kept = 0;
    ForEachWithQuotes(text, [&](std::size_t i, bool quoted) {
        if (quoted || set.find(text[i]) == std::string_view::npos)
            text[kept++] = text[i];
    });
    text.resize(kept);
    return static_cast<int>(text.size());
}

int RemoveChar(std::string& text, char c)
{
    std::erase(text, c);
    return static_cast<int>(text.size());
}

void ToUpperOutsideQuotes(std::string& text)
{
    ForEachWithQuotes(text, [&](std::size_t i, bool quoted) {
        // Letters a to z only: a byte of another alphabet, or of a
        // character of several bytes, stays as it is whatever the locale.
        if (!quoted && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    });
}

int GetField(std::string_view line, int n, std::string& out)
{
    return FieldOf(line, n, out, true);
}

int GetFieldFromText(const char* line, int n, std::string& out)
{
    if (line == nullptr) {
        out.clear();
        return 0;
    }
    return FieldOf(line, n, out, false);
}

int CountFields(std::string_view line)
{
    if (line.empty())
        return 0;
    int separators = 0;
    ForEachWithQuotes(line, [&](std::size_t i, bool quoted) {
        if (!quoted && line[i] == ',')
            ++separators;
    });
    return separators + 1;
}

bool ContainsAnyOf(std::string_view text, std::string_view set, std::size_t limit)
{
    const std::string_view searched = limit == 0 ? text : text.substr(0, limit);
    return searched.find_first_of(set) != std::string_view::npos;
}
