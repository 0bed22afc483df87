#pragma once
// The base of every chip property page. A page binds its controls to
// numbered bit fields of its device's register shadows and owns the one
// path values take: hardware registers -> shadow -> fields -> page members
// -> controls, and back, where only registers that changed reach the chip.
// Chip logic comes in through the device's page operations, called with the
// page's index.
//
// The page object lives as long as its device; its widgets exist only while
// its sheet is open and the page has been shown. Every control operation on
// a page without widgets, or on an id it lacks, does nothing.
#include "common/Dialog.h"
#include "device/HWRegs.h"
#include "device/IdleUpdateTarget.h"
#include "platform/WinTypes.h"

#include <QLabel>
#include <QPointer>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class CApplyGuard;
class CDataExchange;
class CDataXfer;
class CDevice;
class CMySheet;

class CMyPage : public CDialog, public CIdleUpdateTarget {
public:
    // caption "" keeps the template's own.
    CMyPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet, const std::string& caption = {});
    CMyPage(const CDialogTemplate& dialogTemplate, CDevice* device, DWORD pageIndex, CMySheet* sheet,
            const std::string& caption = {});

    // ----- what pages override
    virtual void SetInputChannels(int analogInput);
    virtual void ChannelsToFields();
    virtual void FieldsToChannels();
    virtual int ValueToCode(int channel, int ignored, const double* value);
    virtual int CodeToValue(int channel, int code, double* value);
    virtual int ValueToPosition(int channel, int ignored, const double* value);
    virtual int PositionToValue(int channel, int position, double* value);
    // Members to bit fields.
    virtual void UpdateFields();
    // Bit fields to members.
    virtual void UpdateControls();
    // Members and controls; pages run UpdateData(save).
    virtual bool ExchangeData(bool save);
    int OnIdleUpdate() override;
    // What a page holds of the user's choices beyond its controls, its
    // members the exchange reaches and the fields (a model of its own):
    // kept before a move the dependency run tries and put back after it.
    // Nothing by default.
    virtual std::shared_ptr<void> KeepOwnState() const { return nullptr; }
    virtual void PutOwnState(const std::shared_ptr<void>&) {}

    // ----- the data path
    // Reads the page's banks: past a register the chip refused (one report
    // for the whole read), to the end unless the bus is held. What was not
    // read is not known. The sheet holds its reads after one that failed.
    [[nodiscard]] bool ReadBanks();
    void LoadAllPages();
    // Read All: the chip, then every page from the fields.
    void RefreshFromDevice();
    // Every page again from the shadow as it stands (another writer changed
    // it), this one shown; nothing is read.
    void ReloadFromShadow() { ReloadPages(); }
    // Shows the page from the shadow. Where every byte is known the page
    // shows the chip's values. Otherwise a control is greyed when what it
    // shows, or what its move writes or keeps, depends on a readable
    // register the shadow does not know (found by the pages' own loads and
    // stores over the shadow); a greyed control shows what the known bytes
    // alone decide, or nothing; the others stay live and show the chip; and
    // the page says so in one line while any control is greyed.
    void ShowShadow();
    // True when every readable register of the page's banks is known.
    bool ShadowKnown() const;
    // Every control of the page may be worked: every readable byte is known
    // (write-only registers aside: an apply reads or refuses what they
    // keep). Where it is not, ShowShadow finds the controls that wait.
    bool IsLive() const;
    // The line a page with greyed controls shows.
    static constexpr const char* kGreyedNote =
        "Greyed controls could not be read from the chip; Read All reads them again.";
    // A slider's or an up-down's property, true while it holds no place a
    // reading gave (a slider shows no handle).
    static constexpr const char* kNoPlaceProperty = "lumbraNoPlace";
    bool ShowsGreyedNote() const { return m_greyedNote != nullptr && !m_greyedNote->isHidden(); }
    // The line itself (null without widgets); the sheet shows it over the
    // page, where it is seen however far the page is scrolled.
    QLabel* GreyedNote() const { return m_greyedNote; }
    // What the line says: the registers the shadow does not know when they
    // are few, otherwise kGreyedNote; those a read the user stopped did not
    // reach are told apart from those that could not be read (named when
    // few, otherwise counted).
    std::string GreyedNoteText() const;
    static constexpr int kNamedRegisters = 4;
    // Writes what changed on any page, then reloads every page; 0 (and
    // nothing written) when this page refused a value. A register whose old
    // bits the write keeps and whose byte is not known is read first; when
    // that read fails, or no read can bring it, nothing is written. After a
    // write the chip refused, the registers of the refused transfer are not
    // known and the pages show the shadow as it stands. Once an apply of a
    // user's gesture failed (told), the rest of that gesture (a drag's
    // further moves, a sweep's further steps) tries nothing and tells
    // nothing.
    int ApplyToDevice();
    // The user asks for an apply (Apply, OK): one refused before is tried
    // again.
    void ForgetRefusedApply()
    {
        m_refusedApply.clear();
        m_failedGesture = 0;
    }
    // A read or write of the last ApplyToDevice failed (told), so that it
    // did not write all it had to. A value the page refused is no failure:
    // nothing was tried.
    bool ApplyFailed() const { return m_applyFailed; }
    // After the page showed the chip: records where the pages put every
    // field with nothing changed. An apply writes only the fields the
    // user's changes move away from there; the others keep the chip's
    // value, also where no control can show it.
    void RecordUnchangedStore();
    // The shadow of the page's banks holds other bytes in writable
    // registers than the pages were last loaded from (the polling worker
    // wrote the chip behind them).
    bool ShadowMovedSinceLoad() const;
    // The user moved a control of the sheet's pages since they last showed
    // the chip and has not applied it yet (or an apply is under way): a
    // reload from the chip now would lose the user's choice.
    bool HoldsUnappliedMove();

    // The sheet shows the page: the first time just after it was created.
    virtual bool OnSetActive();
    bool IsInitialised() const { return m_initialised != 0; }

    // ----- controls by id
    void FillComboBox(int id, const char* const* texts, int count, int selection);
    // The same for a whole table of texts.
    void FillList(int id, std::span<const char* const> texts, int selection = 0)
    {
        FillComboBox(id, texts.data(), static_cast<int>(texts.size()), selection);
    }
    void EnableControl(bool enable, int id);
    void ShowControl(int show, int id);
    void ShowControls(std::initializer_list<int> ids, int show = 1);
    void HideControls(std::initializer_list<int> ids) { ShowControls(ids, 0); }
    void SetControlText(const std::string& text, int id);
    void SetToggleText(int id, bool state, const char* onText, const char* offText);
    void SetSpinRange(int spinId, int min, int max, int buddyId, int maxChars);
    void SetSliderRange(int trackbarId, int min, int max, int editId, int maxChars);
    // The up-down or slider whose position edit box `editId` shows, as
    // SetSpinRange or SetSliderRange paired them; 0 for none.
    int PositionControlOf(int editId) const;
    // A position other than -1 is set and returned; -1 reads the position.
    int SliderPos(int trackbarId, int position);
    void GetSliderStep(int trackbarId, int* min, int* max, int* step, int divisions);
    int EditToSpinPos(int spinId, int editId);
    void SetSliderAndApply(int trackbarId, int textId, int position, double value);
    static int Clamp(int value, int min, int max);
    static int FindItemNumber(int value, const int* table, int count);
    virtual void OnVScroll(int code, int position, int scrollBarId);

    // ----- data exchange inside a page's DoDataExchange
    static void DDX_SliderPos(CMyPage* page, CDataExchange* pDX, int trackbarId, int* value);
    // Saving, a buddy box the user typed in must hold a whole number in its
    // up-down's range: one past the range, or no number, is refused naming
    // the box, never taken as the end the up-down stopped at.
    static void DDX_SpinPos(CMyPage* page, CDataExchange* pDX, int spinId, DWORD* value);
    static void DDX_ToggleText(CMyPage* page, CDataExchange* pDX, int id, bool* state, const std::string& onText,
                               const std::string& offText);
    // A 0..255 trackbar and the control that shows its position with "%d".
    static void DDX_ByteSlider(CMyPage* page, CDataExchange* pDX, int trackbarId, int textId, int* value);
    // Keeps a 0..255 trackbar and an edit in step: from `position`, or for
    // -1 from the edit's decimal text; returns the position.
    int SyncByteSlider(int trackbarId, int editId, int position);

    // ----- what a page is, as the sheets mark it
    void SetScartPage(DWORD mark) { m_scartPage = mark; }
    DWORD IsScartPage() const { return m_scartPage; }
    void Set3DYCNRPage(DWORD mark) { m_3dycnrPage = mark; }
    DWORD Is3DYCNRPage() const { return m_3dycnrPage; }
    void SetAfeGainPage(DWORD mark) { m_afeGainPage = mark; }
    DWORD IsAfeGainPage() const { return m_afeGainPage; }
    void SetGpioPage(DWORD mark) { m_gpioPage = mark; }
    DWORD IsGpioPage() const { return m_gpioPage; }

    DWORD GetPageIndex() const { return m_pageIndex; }
    // The page's tab text.
    const std::string& GetCaption() const { return m_caption; }
    CDevice* GetDevice() const { return m_device; }
    CMySheet* GetSheet() const { return m_sheet; }
    // The sheet builds the page's widgets inside `parent`. With `readChip`
    // false the page shows what the shadow holds from a read just made, and
    // reads the chip again when it is first shown.
    void CreateIn(QWidget* parent, bool readChip = true);
    // The sheet closes: the widgets go, the object stays.
    void DestroyPageWindow();

protected:
    bool OnInitDialog() override;
    // A page lives and goes with its sheet: Enter and Escape in it leave it
    // where it is.
    void OnOK() override {}
    void OnCancel() override {}
    // The control, or null when the widgets do not exist yet.
    QWidget* Control(int id) const;

    CDevice* m_device;
    CDataXfer* m_bank0;
    CDataXfer* m_bank1;
    CMySheet* m_sheet;

private:
    // Finds which controls the unknown registers decide (PageDependence.cpp).
    friend class CPageDependence;
    struct CDependenceCache;

    void Init(const std::string& caption);
    // Every page's members into the fields, and the device's own part.
    void StoreAllPages();
    // Every page from the shadow as it stands, this one shown.
    void ReloadPages();
    // Keeps, with the unchanged store, what the pages were loaded from: the
    // banks' bytes and each page's own state (PageRebase.cpp).
    void KeepLoadedState();
    // The chip changed under the pages since they loaded: where an apply
    // that moves nothing puts every field is found again over the bytes the
    // shadow holds now, with the pages as they loaded, and the pages take
    // the user's moves back. The apply then writes what the user moved
    // (and what the pages derive from it) over the chip's bytes, and leaves
    // the rest as the chip holds it (PageRebase.cpp).
    void RebaseMovesOnShadow();
    // The controls a user works (all but Read All, labels and frames).
    std::set<int> WorkableControls() const;
    // Of the controls that may show a value, those the bytes the shadow does
    // not know decide; `greyed` gets the controls a user works whose shown
    // state or move depends on a readable register the shadow does not know.
    std::set<int> ControlsUnknownBytesDecide(std::set<int>& showing, std::set<int>& greyed);
    // Inside a move the dependency run tries: the apply notes the bytes it
    // would send and returns what ApplyToDevice returns; nothing otherwise.
    std::optional<int> TriedApply();
    // A move is being tried on the calling thread.
    static bool MoveTried();
    bool UsesBank1() const;
    static void CheckBuddyShowsPos(CMyPage* page, CDataExchange* pDX, int spinId);
    // Reads the registers of unknown bytes that an apply keeps bits of; false
    // (told) when one could not be read.
    bool ReadWhatApplyKeeps();
    // Writes the banks' dirty registers; false when a transfer failed or a
    // byte was not known (the failure has been told). What the chip did not
    // take goes back to the bytes the guard kept.
    bool WriteBanks(const CApplyGuard& guard);

    DWORD m_scartPage = 0;
    DWORD m_3dycnrPage = 0;
    DWORD m_afeGainPage = 0;
    DWORD m_gpioPage = 0;
    DWORD m_initialised = 0;
    bool m_readOnCreate = true;
    // The device set the page up from bytes the chip sent.
    bool m_setUpFromChip = false;
    // The line that says why controls are greyed (owned by the window).
    QPointer<QLabel> m_greyedNote;
    // What the last dependency run found, and for which shadow.
    std::shared_ptr<CDependenceCache> m_dependenceCache;
    // The fields of an apply that wrote nothing because a read it needed
    // failed: the same apply again (the further notifications of one move)
    // neither reads nor reports again.
    std::vector<DWORD> m_refusedApply;
    bool m_applyFailed = false;
    // The user's gesture whose apply failed (0: none).
    int m_failedGesture = 0;
    // ApplyToDevice is under way (a dialog it shows runs the event loop).
    int m_applying = 0;
    DWORD m_pageIndex;
    std::string m_caption;
    // Edit box -> the up-down or slider whose position it shows.
    std::map<int, int> m_positionControls;
    // The banks' bytes the pages were last loaded from (shared by the
    // sheet's pages), and this page's own state as it loaded.
    std::shared_ptr<const std::vector<std::vector<BYTE>>> m_loadedShadow;
    std::shared_ptr<void> m_loadedOwnState;
};

// Spins on the steady clock until at least `milliseconds` have passed;
// returns the last reading in milliseconds.
DWORD WaitClockMs(DWORD milliseconds);
