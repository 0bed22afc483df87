#pragma once
// The dataset-format switch. Set (from construction): dataset headers are
// the 153-byte form and records keep their device codes. Clear: the older
// 89-byte headers, with the device codes remapped.
class CBinFormat {
public:
    virtual ~CBinFormat() = default;

    void SetNewFormat(bool on) { m_newFormat = on; }
    bool IsNewFormat() const { return m_newFormat; }

private:
    bool m_newFormat = true;
};
