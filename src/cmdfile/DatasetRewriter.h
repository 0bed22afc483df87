#pragma once
// Puts a saved dataset into the loaded command file on disk: after its last
// line (APPEND) or in place of one of its datasets (REPLACE). The whole new
// file is written under a temporary name and renamed over the old one, so a
// failure leaves the command file as it was. A Ctrl-Z ends the text that a
// load reads: the save changes only that text, and the Ctrl-Z and the bytes
// after it stay where they were.
#include "platform/WinTypes.h"

#include <functional>
#include <string>

class CCmdFile;
class CFileBuf;

class CDatasetRewriter {
public:
    using DatasetWriter = std::function<void(CFileBuf& out)>;

    explicit CDatasetRewriter(const CCmdFile& cmdFile) : m_cmdFile(cmdFile) {}

    // Each returns true when the file now holds the new dataset; a refusal
    // or a file failure has been shown to the user. Every line that is not
    // the replaced dataset's stays as it was.
    //
    // Append refuses a text that ends in a line that ends in ",": the new
    // dataset would go on that line.
    bool Append(const DatasetWriter& write) const;
    // The dataset's lines are found in the file as the loader read them:
    // from its BEGIN_DATASET line (after a byte-order mark that opens the
    // file) to its END_DATASET line, or to its last line when it has none.
    // An END_DATASET in an included file ends the dataset with the INCLUDE
    // line that brought it in; when that file holds more after it, the
    // replace is refused, as the more would go with the line.
    bool Replace(int dataset, const DatasetWriter& write) const;

private:
    // The command file's bytes; false when it cannot be read.
    bool ReadFile(std::string& bytes) const;
    bool WriteFile(const std::string& before, const DatasetWriter& write, const std::string& after) const;

    const CCmdFile& m_cmdFile;
};
