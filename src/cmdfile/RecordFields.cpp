#include "cmdfile/RecordFields.h"

#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"

#include <algorithm>

std::string RecordField(const std::string& line, int n)
{
    std::string field;
    GetField(line, n, field);
    return field;
}

int CountDataFields(const std::string& line, int first)
{
    // Counted as GetField reads them: a line that ends in "," has no last
    // field, not an empty one.
    int fields = CountFields(line);
    std::string last;
    if (fields > 0 && GetField(line, fields - 1, last) < 0)
        --fields;
    return std::max(fields - first, 0);
}

std::string CheckDataFields(const std::string& line, int first, WORD count, WORD maxCount, const char* keyWord)
{
    if (count > maxCount)
        return std::string(keyWord) + ": a line carries at most " + std::to_string(maxCount) + " data bytes.";
    // Too few would repeat bytes, too many would be dropped: either way the
    // line does not say what it sends.
    const int present = CountDataFields(line, first);
    if (present != count)
        return std::string(keyWord) + ": the count is " + std::to_string(count) + " but the line has " +
               std::to_string(present) + " data bytes.";
    return {};
}

void ConvertDataFields(const std::string& line, int first, WORD count, BYTE* to)
{
    for (WORD i = 0; i < count; ++i) {
        BYTE value = 0;
        CDataset::ConvertParameter(RecordField(line, first + i), value);
        to[i] = value;
    }
}
