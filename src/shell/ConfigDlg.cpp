/*
 * Lets the user pick a chip and an I2C address per device family and turns the picks into the
 * configuration table. Opening loads the settings, builds a first table and then fills the
 * controls; OK reads the controls back, rebuilds the table, looks for two rows at one address, and
 * only then saves and sets up the bus. The decoder and encoder members hold positions in whichever
 * lists are showing, while settings and table take the results of DecoderChip and EncoderChip.
 * m_fullLists decides which lists those are, so it has to change together with the two indices.
 */
#include "shell/ConfigDlg.h"

#include "common/DataExchange.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/ExitPath.h"
#include "platform/UiServices.h"
#include "res/ShellIds.h"
#include "shell/DeviceLists.h"

#include <QAbstractButton>

#include <stdexcept>

namespace {

// Positions in the settings' array of configuration values.
enum ConfigValue {
    // The order is the layout of the saved array: kPrototypeDevice is 0, kDecoderAddress 7,
    // kQma7720Dvb 13. Inserting or moving an entry would make settings already stored read back as
    // other fields.
    kPrototypeDevice,
    kDecoderDevice,
    kEncoderDevice,
    kQmd8804Device,
    kQmv9902Device,
    kQma7720Device,
    kPrototypeAddress,
    kDecoderAddress,
    kEncoderAddress,
    kQmd8804Address,
    kQmv9902Address,
    kQma7720Address,
    kDecoderDvb,
    kQma7720Dvb,
};

// Choices a list or a radio group cannot show are taken as the first one.
int ChoiceOrFirst(int value, int count)
{
    // With a count of 4, 3 stays 3, while 4 and -1 both become 0.
    return value >= 0 && value < count ? value : 0;
}

constexpr int kDecoderAddressCount = 4;
constexpr int kPairCount = 2; // two-entry lists and two-button address groups

const char* OptionText(bool on)
{
    return on ? "ENABLE" : "DISABLE ";
}

} // namespace

CConfigDlg::CConfigDlg(QWidget* parent) : CDialog(IDD_CONFIG, parent)
{
    // The list position goes through DecoderChip first, because with the short lists it is not the
    // chip number that ShowDecoderAddressButtons compares.
    OnSelChange(IDC_CONFIG_DECODER_LIST,
                [this] { ShowDecoderAddressButtons(DecoderChip(GetCurSel(IDC_CONFIG_DECODER_LIST))); });
    OnSelChange(IDC_CONFIG_ENCODER_LIST, [this] { LabelEncoderAddressButtons(GetCurSel(IDC_CONFIG_ENCODER_LIST)); });
}

void CConfigDlg::RunAtStartUp()
{
    // Any result other than IDOK leads to the exit, not just Cancel.
    if (DoModal() != IDOK)
        Ctx().Exit().Shutdown(0);
}

// ------------------------------------------------------------ the table

int CConfigDlg::DecoderChip(int index) const
{
    // The result is a position in the full decoder list whichever list is showing, so callers can
    // compare it with kQuadDecoderChip or store it.
    return m_fullLists ? ChoiceOrFirst(index, static_cast<int>(DeviceLists::Decoders(true).size()))
                       : DeviceLists::DecoderShortToFull(index);
}

int CConfigDlg::EncoderChip(int index) const
{
    return m_fullLists ? ChoiceOrFirst(index, static_cast<int>(DeviceLists::Encoders(true).size()))
                       : DeviceLists::EncoderFullToShort(index);
}

void CConfigDlg::BuildTable()
{
    Choices choices;
    choices.decoderChip = DecoderChip(m_decoderIndex);
    choices.encoderChip = EncoderChip(m_encoderIndex);
    // These two families have the same list in both modes, so their index is the chip number and
    // needs only the range check.
    choices.qmv9902Chip = ChoiceOrFirst(m_qmv9902Index, kPairCount);
    choices.qma7720Chip = ChoiceOrFirst(m_qma7720Index, kPairCount);
    choices.decoderAddress = m_decoderAddress;
    choices.encoderAddress = m_encoderAddress;
    choices.qmv9902Address = m_qmv9902Address;
    choices.qma7720Address = m_qma7720Address;
    choices.qmd8804Chip = Qmd8804Chip();
    choices.qmd8804Address = m_qmd8804Address;
    Build(choices);
}

std::string CConfigDlg::AddressConflict() const
{
    // Addresses are compared as radio button positions, which works only between groups whose
    // captions start at the same address. A row whose chip is 0 takes no part.
    const int encoderChip = EncoderChip(m_encoderIndex);
    // Encoder chips 1 and 2 are left out because their buttons stand for 54h and 56h. So chip 3
    // and the QMV9902 both at position 1 clash at 42h, but chip 1 at position 1 is at 56h and does
    // not.
    const bool encoderAtQmv9902 = m_encoderAddress == m_qmv9902Address && encoderChip != 0 && encoderChip != 1
                                  && encoderChip != 2 && m_qmv9902Index != 0;
    // The decoder's first two positions are B8h and BAh, like the QMA7720's; at 2 or 3 (BCh, BEh)
    // it cannot match.
    const bool decoderAtQma7720 = m_decoderAddress == m_qma7720Address && DecoderChip(m_decoderIndex) != 0
                                  && m_qma7720Index != 0;
    const bool qmd8804 = Qmd8804Chip() != 0;
    const bool qmd8804AtDecoder = qmd8804 && m_qmd8804Address == m_decoderAddress && DecoderChip(m_decoderIndex) != 0;
    const bool qmd8804AtQma7720 = qmd8804 && m_qmd8804Address == m_qma7720Address && m_qma7720Index != 0;
    // The two rows by their frames' titles, and the address they share (the
    // radio buttons' captions, in their order).
    const auto both = [this](int firstBox, int secondBox, const char* address) {
        return GetDlgItemText(firstBox) + " and " + GetDlgItemText(secondBox) + " are both at " + address + ".";
    };
    static constexpr const char* kEncoderAddresses[] = {"40h", "42h"};
    static constexpr const char* kDecoderAddresses[] = {"B8h", "BAh", "BCh", "BEh"};
    const auto at = [](const auto& table, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(table) ? table[index] : "the same address";
    };
    // Only the first clash found is reported; a second one shows up at the next OK.
    if (encoderAtQmv9902)
        return both(IDC_CONFIG_ENCODER_BOX, IDC_CONFIG_QMV9902_BOX, at(kEncoderAddresses, m_encoderAddress));
    if (decoderAtQma7720)
        return both(IDC_CONFIG_DECODER_BOX, IDC_CONFIG_QMA7720_BOX, at(kDecoderAddresses, m_decoderAddress));
    if (qmd8804AtDecoder)
        return both(IDC_CONFIG_DECODER_BOX, IDC_CONFIG_QMD8804_BOX, at(kDecoderAddresses, m_decoderAddress));
    if (qmd8804AtQma7720)
        return both(IDC_CONFIG_QMA7720_BOX, IDC_CONFIG_QMD8804_BOX, at(kDecoderAddresses, m_qma7720Address));
    return {};
}

int CConfigDlg::Qmd8804Chip() const
{
    // With the short lists the row is hidden, so an index left from the full lists must not count.
    // The index itself is kept and applies again if the full lists return.
    return m_fullLists ? ChoiceOrFirst(m_qmd8804Index, kPairCount) : 0;
}

// ------------------------------------------------------------- settings

void CConfigDlg::LoadSettings()
{
    // Zeroed first, so an entry that loading leaves untouched becomes the first choice.
    CPersis::ConfigValues values{};
    CPersis().LoadConfiguration(values);
    const int decoders = static_cast<int>(DeviceLists::Decoders(true).size());
    const int encoders = static_cast<int>(DeviceLists::Encoders(true).size());
    // The settings hold full-list positions, so both indices are checked against the full lists
    // here and turned into short ones only further down.
    m_decoderIndex = ChoiceOrFirst(values[kDecoderDevice], decoders);
    m_encoderIndex = ChoiceOrFirst(values[kEncoderDevice], encoders);
    m_qmd8804Index = ChoiceOrFirst(values[kQmd8804Device], kPairCount);
    // A chip that only the full lists hold was chosen through them (Alt+D):
    // they open again, so that the choice is shown, built and kept by OK
    // as it was made.
    const bool fullListChip = (m_decoderIndex != 0 && DeviceLists::DecoderFullToShort(m_decoderIndex) == 0) ||
                              (m_encoderIndex != 0 && DeviceLists::EncoderFullToShort(m_encoderIndex) == 0) ||
                              m_qmd8804Index != 0;
    // The flag is only ever set here, not cleared, so full lists switched on before the dialog
    // opened stay on.
    if (fullListChip)
        m_fullLists = true;
    // This has to follow the test above, which needs the full-list positions: a nonzero position
    // that maps to short position 0 is what marks a chip the short list lacks.
    if (!m_fullLists) {
        m_decoderIndex = DeviceLists::DecoderFullToShort(m_decoderIndex);
        m_encoderIndex = DeviceLists::EncoderFullToShort(m_encoderIndex);
    }
    m_qmv9902Index = ChoiceOrFirst(values[kQmv9902Device], kPairCount);
    m_qma7720Index = ChoiceOrFirst(values[kQma7720Device], kPairCount);
    m_decoderAddress = ChoiceOrFirst(values[kDecoderAddress], kDecoderAddressCount);
    m_encoderAddress = ChoiceOrFirst(values[kEncoderAddress], kPairCount);
    m_qmv9902Address = ChoiceOrFirst(values[kQmv9902Address], kPairCount);
    m_qma7720Address = ChoiceOrFirst(values[kQma7720Address], kPairCount);
    m_decoderDvb = values[kDecoderDvb] != 0;
    m_qma7720Dvb = values[kQma7720Dvb] != 0;
    m_qmd8804Address = ChoiceOrFirst(values[kQmd8804Address], kPairCount);
}

void CConfigDlg::SaveSettings()
{
    // The two prototype entries are not filled in below and are saved as 0.
    CPersis::ConfigValues values{};
    values[kDecoderDevice] = DecoderChip(m_decoderIndex);
    values[kEncoderDevice] = EncoderChip(m_encoderIndex);
    values[kQmv9902Device] = m_qmv9902Index;
    values[kQma7720Device] = m_qma7720Index;
    values[kDecoderAddress] = m_decoderAddress;
    values[kEncoderAddress] = m_encoderAddress;
    values[kQmv9902Address] = m_qmv9902Address;
    values[kQma7720Address] = m_qma7720Address;
    values[kDecoderDvb] = m_decoderDvb;
    values[kQma7720Dvb] = m_qma7720Dvb;
    values[kQmd8804Device] = Qmd8804Chip();
    // Without a QMD8804 its address is stored as 0, so no leftover button choice is kept.
    values[kQmd8804Address] = Qmd8804Chip() != 0 ? m_qmd8804Address : 0;
    CPersis().SaveConfiguration(values);
}

// --------------------------------------------------------------- window

bool CConfigDlg::OnInitDialog()
{
    LoadSettings();
    BuildTable();
    ShowDlgItem(IDC_CONFIG_PC_INTERFACE, false);
    ShowDlgItem(IDC_CONFIG_PARALLEL_PORT, false);
    ShowDlgItem(IDC_CONFIG_USB, false);
    const int decoderChip = DecoderChip(m_decoderIndex);
    // Corrects the member as well as the buttons, since the member is what the data exchange would
    // put back into the radio group. A stored address of 3 with a chip other than the quad one
    // becomes 0, B8h.
    if (decoderChip != DeviceLists::kQuadDecoderChip && m_decoderAddress >= 2)
        m_decoderAddress = 0; // BCh and BEh are hidden for this chip
    ShowDecoderAddressButtons(decoderChip);
    // Qt ignores setChecked on a button that is not checkable, so the buttons are prepared before
    // the base class initialises the dialog.
    MakeOptionButtons();
    CDialog::OnInitDialog();
    LabelEncoderAddressButtons(m_encoderIndex);
    FillDeviceLists();
    // FillDeviceLists empties the lists before refilling them, so the selections have to be set
    // after it.
    SetCurSel(IDC_CONFIG_DECODER_LIST, m_decoderIndex);
    SetCurSel(IDC_CONFIG_ENCODER_LIST, m_encoderIndex);
    // The toggled signal comes only when a state changes, so the starting texts are written here
    // rather than left to the handler.
    ShowOption(IDC_CONFIG_SYSTEM_TEST, m_systemTest != 0);
    ShowOption(IDC_CONFIG_ACK_CHECK, m_ackCheck != 0);
    ShowOption(IDC_CONFIG_AUTO_UPDATE, m_autoUpdate != 0);
    ShowQmd8804(m_fullLists);
    return true;
}

void CConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_CONFIG_DECODER_LIST, m_decoderIndex);
    DDX_CBIndex(pDX, IDC_CONFIG_ENCODER_LIST, m_encoderIndex);
    DDX_CBIndex(pDX, IDC_CONFIG_QMV9902_LIST, m_qmv9902Index);
    DDX_CBIndex(pDX, IDC_CONFIG_QMA7720_LIST, m_qma7720Index);
    // The ID names the first button of its group and the member holds the checked button's
    // position: 0 for B8h up to 3 for BEh here.
    DDX_Radio(pDX, IDC_CONFIG_DECODER_B8, m_decoderAddress);
    DDX_Radio(pDX, IDC_CONFIG_ENCODER_ADDR0, m_encoderAddress);
    DDX_Radio(pDX, IDC_CONFIG_QMV9902_40, m_qmv9902Address);
    DDX_Radio(pDX, IDC_CONFIG_QMA7720_B8, m_qma7720Address);
    DDX_CBIndex(pDX, IDC_CONFIG_QMD8804_LIST, m_qmd8804Index);
    DDX_Radio(pDX, IDC_CONFIG_QMD8804_B8, m_qmd8804Address);
    DDX_Radio(pDX, IDC_CONFIG_PARALLEL_PORT, m_pcInterface);
    DDX_Check(pDX, IDC_CONFIG_DECODER_DVB, m_decoderDvb);
    DDX_Check(pDX, IDC_CONFIG_QMA7720_DVB, m_qma7720Dvb);
    DDX_Check(pDX, IDC_CONFIG_SYSTEM_TEST, m_systemTest);
    DDX_Check(pDX, IDC_CONFIG_ACK_CHECK, m_ackCheck);
    DDX_Check(pDX, IDC_CONFIG_AUTO_UPDATE, m_autoUpdate);
}

void CConfigDlg::ShowDecoderAddressButtons(int decoderChip)
{
    const bool quad = decoderChip == DeviceLists::kQuadDecoderChip;
    ShowDlgItem(IDC_CONFIG_DECODER_BC, quad);
    ShowDlgItem(IDC_CONFIG_DECODER_BE, quad);
    // A hidden button must not stay the choice.
    if (!quad && (IsDlgButtonChecked(IDC_CONFIG_DECODER_BC) || IsDlgButtonChecked(IDC_CONFIG_DECODER_BE)))
        CheckDlgButton(IDC_CONFIG_DECODER_B8, 1);
}

void CConfigDlg::LabelEncoderAddressButtons(int encoderIndex)
{
    // Only the captions change; the member still holds 0 or 1. Position 1 reads 56h for these two
    // encoders and 42h for the rest, a split that AddressConflict relies on too.
    const bool module = encoderIndex == 1 || encoderIndex == 2;
    SetDlgItemText(IDC_CONFIG_ENCODER_ADDR0, module ? "54h" : "40h");
    SetDlgItemText(IDC_CONFIG_ENCODER_ADDR1, module ? "56h" : "42h");
}

void CConfigDlg::FillDeviceLists()
{
    const struct {
        int id;
        const std::vector<std::string>& items;
    } lists[] = {
        {IDC_CONFIG_DECODER_LIST, DeviceLists::Decoders(m_fullLists)},
        {IDC_CONFIG_ENCODER_LIST, DeviceLists::Encoders(m_fullLists)},
    };
    // Refills the items only; choosing the selection is left to the caller.
    for (const auto& list : lists) {
        ResetContent(list.id);
        for (const std::string& item : list.items)
            AddString(list.id, item);
    }
}

void CConfigDlg::ShowQmd8804(bool show)
{
    for (int id : {IDC_CONFIG_QMD8804_BOX, IDC_CONFIG_QMD8804_LIST, IDC_CONFIG_QMD8804_B8, IDC_CONFIG_QMD8804_BA})
        ShowDlgItem(id, show);
}

void CConfigDlg::ShowOption(int id, bool option)
{
    SetDlgItemText(id, OptionText(option));
}

// Each option button holds its option's state: a click or a program's
// CheckDlgButton flips it, its text says which state it is in, and OK takes
// the states as the options.
void CConfigDlg::MakeOptionButtons()
{
    for (int id : {IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE}) {
        auto* button = Controls().As<QAbstractButton>(id);
        if (!button)
            continue;
        button->setCheckable(true);
        // Using the window as context ends the connection when the window is destroyed.
        QObject::connect(button, &QAbstractButton::toggled, Window(), [this, id](bool on) { ShowOption(id, on); });
    }
}

void CConfigDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    BuildTable();
    // Needs the members that UpdateData has just filled. On a clash the function returns before
    // saving and before EndDialog, so the dialog stays open for another try.
    if (const std::string conflict = AddressConflict(); !conflict.empty()) {
        Ctx().Ui().MessageBox("I2C slave address conflict!  " + conflict +
                                  "  Close this message box, then correct radio button settings.",
                              MsgIcon::Exclamation);
        return;
    }
    SaveSettings();
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        throw std::logic_error("CConfigDlg::OnOK()->No I2C bus.");
    // One option drives both: with acknowledge checking off, the bus is told not to report errors
    // either.
    bus->SetCheckAck(m_ackCheck != 0);
    bus->SetReportErrors(m_ackCheck != 0);
    EndDialog(IDOK);
    bus->SetNoHardware(m_pcInterface != 0);
}

// ---------------------------------------------------------- full lists

void CConfigDlg::ToggleExtendedMode()
{
    // Flipped first, because FillDeviceLists and the ShowQmd8804 call below work from the new
    // value.
    m_fullLists = !m_fullLists;
    const bool open = IsCreated();
    // While the dialog is open the user may have changed the selection since the members were last
    // exchanged, so the controls are asked. This must happen before the lists are refilled.
    int decoder = open ? GetCurSel(IDC_CONFIG_DECODER_LIST) : m_decoderIndex;
    int encoder = open ? GetCurSel(IDC_CONFIG_ENCODER_LIST) : m_encoderIndex;
    if (m_fullLists) {
        // Only the decoder position is converted in this direction; the encoder's carries over as
        // it is.
        decoder = DeviceLists::DecoderShortToFull(decoder);
    } else {
        decoder = DeviceLists::DecoderFullToShort(decoder);
        encoder = DeviceLists::EncoderFullToShort(encoder);
    }
    if (!open) {
        m_decoderIndex = decoder;
        m_encoderIndex = encoder;
        return;
    }
    FillDeviceLists();
    ShowQmd8804(m_fullLists);
    SetCurSel(IDC_CONFIG_DECODER_LIST, decoder);
    SetCurSel(IDC_CONFIG_ENCODER_LIST, encoder);
    // Read back from the controls, so the members match what the new lists actually show.
    m_decoderIndex = GetCurSel(IDC_CONFIG_DECODER_LIST);
    m_encoderIndex = GetCurSel(IDC_CONFIG_ENCODER_LIST);
}
