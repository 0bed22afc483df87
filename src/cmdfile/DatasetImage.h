#pragma once
// The program-wide dataset image: the records of the last converted dataset,
// one after the other from its start. Every write is checked against its
// 131,072 bytes; a conversion that fails leaves it empty, so a run never
// sees records of an earlier conversion or half of the current one.
#include "platform/WinTypes.h"

#include <vector>

class CDatasetImage {
public:
    static constexpr DWORD kCapacity = 131072;
    // The record index is 16 bits wide.
    static constexpr DWORD kMaxRecords = 0xFFFF;

    static CDatasetImage& Get();

    // Empties the image for a new conversion of `dataset`.
    void Begin(int dataset);
    // Room for a record of `length` bytes after those written; null when it
    // does not fit (nothing changes then).
    BYTE* Reserve(DWORD length);
    // Counts the record of `length` bytes just written at Reserve's place.
    void Commit(DWORD length);
    // The conversion is whole: the records may run.
    void Finish() { m_complete = true; }
    void Clear();

    // The converted dataset, -1 when the image holds no whole conversion.
    int GetDataset() const { return m_complete ? m_dataset : -1; }
    const BYTE* GetData() const { return m_bytes.data(); }
    // A run writes the status of its TEST records into their bytes.
    BYTE* GetData() { return m_bytes.data(); }
    DWORD GetSize() const { return m_size; }
    DWORD GetRecordCount() const { return m_records; }

private:
    CDatasetImage() : m_bytes(kCapacity, 0) {}

    std::vector<BYTE> m_bytes;
    DWORD m_size = 0;
    DWORD m_records = 0;
    int m_dataset = -1;
    bool m_complete = false;
};
