#pragma once
// "Output Controls" of the video DAC: the YCbCr output amplitudes during
// the sync states, the output syncs' polarity, length and delay, and CGMS
// and Macrovision insertion. Every range follows its field's width.
#include "families/QMV9902TablePage.h"

class CQMV9902OutputPage : public CQMV9902TablePage {
public:
    CQMV9902OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);
};
