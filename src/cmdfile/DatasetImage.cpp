/*
 * Reserve only finds the place; the size moves at Commit, so an uncommitted record is overwritten
 * by the next.
 */
#include "cmdfile/DatasetImage.h"

CDatasetImage& CDatasetImage::Get()
{
    static CDatasetImage image;
    return image;
}

void CDatasetImage::Begin(int dataset)
{
    Clear();
    m_dataset = dataset;
}

BYTE* CDatasetImage::Reserve(DWORD length)
{
    // Subtracting from the capacity keeps a huge length from wrapping past the check.
    if (length > kCapacity - m_size || m_records >= kMaxRecords)
        return nullptr;
    return m_bytes.data() + m_size;
}

void CDatasetImage::Commit(DWORD length)
{
    m_size += length;
    ++m_records;
}

void CDatasetImage::Clear()
{
    m_size = 0;
    m_records = 0;
    m_dataset = -1;
    m_complete = false;
}
