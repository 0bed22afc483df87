// The configuration dialog, worked by control id as the user works it, and
// the configuration table it builds.
#include "res/ShellIds.h"
#include "shell/AcceleratorFilter.h"
#include "shell/ConfigDlg.h"
#include "shell/Persis.h"
#include "support/BusFixture.h"

#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// The conflict message names the two rows and their address.
std::string Conflict(const std::string& rows)
{
    // The callers' row text brings its own full stop, and two spaces stand on each side of it. The
    // tests compare the whole string, so a change of spacing or wording in the dialog's message
    // fails them.
    return "I2C slave address conflict!  " + rows + "  Close this message box, then correct radio button settings.";
}

// Each test works a dialog through its control ids and then looks at three places: the table rows,
// the stored profile values and the bus flags. The bus starts with port access off, so a test can
// tell whether OK switched it on.
class ConfigDlgTest : public BusTest {
protected:
    ConfigDlgTest() { bus.SetNoHardware(true); }

    // Runs the dialog as at start-up with the user's actions; returns its code.
    int Run(CConfigDlg& dlg, std::function<void(CDialog&)> act)
    {
        // The script has to be queued before DoModal, which uses it. Callers expect IDOK although
        // IDCANCEL is passed here, so their result comes from the click made in act and not from
        // this argument.
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, std::move(act));
        return dlg.DoModal();
    }

    void StoreProfile(const std::map<std::string, int>& values)
    {
        // Names left out of the map keep what an earlier run or call stored, so successive calls
        // add up. The test of the full lists' chips builds on this.
        for (const auto& [name, value] : values)
            test.settings->WriteProfileInt("Settings", name.c_str(), value);
    }

    // The default -99 is no list position or button number, so it marks a value that was never
    // written, while 0 means that "NOT USED" or the first button was stored.
    int Stored(const char* name) { return test.settings->GetProfileInt("Settings", name, -99); }

    // Every row as "family/chip/address" of the used rows, in row order.
    static std::string UsedRows(const CConfigTable& table)
    {
        // Example: "2:2/4/BA" is row 2 with family code 2, chip number 4 and address BAh. Rows
        // with chip number 0 are left out even though they may hold an address.
        std::string rows;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            if (table.GetChipNumber(row) == 0)
                continue;
            char text[32];
            // The separating space is written only once the text has content, so the result has no
            // blank at either end and can be compared as a whole. The address is printed as at
            // least two upper-case hex digits.
            std::snprintf(text, sizeof text, "%s%d:%d/%d/%02X", rows.empty() ? "" : " ", row,
                          table.GetFamilyCode(row), table.GetChipNumber(row), table.GetI2CAddress(row));
            rows += text;
        }
        return rows;
    }

    static std::vector<std::string> Items(CDialog& d, int id)
    {
        std::vector<std::string> items;
        for (int i = 0; i < d.GetCount(id); ++i)
            items.push_back(d.GetItemText(id, i));
        return items;
    }
};

} // namespace

TEST_F(ConfigDlgTest, FreshSettingsConfigureOnlyTheGenericDevice)
{
    CConfigDlg dlg;
    // Row 12 is in use as soon as the dialog object exists, without any choice by the user. That
    // is why "12:12/1/FC" ends the expected rows of the other dialog tests too.
    EXPECT_EQ(UsedRows(dlg), "12:12/1/FC"); // before the dialog ever opened
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Lumbra Configuration");
        // The short list has 9 entries, "NOT USED" included. Their order matters, because the
        // tests below choose by position.
        EXPECT_EQ(Items(d, IDC_CONFIG_DECODER_LIST),
                  (std::vector<std::string>{"NOT USED", "QMD6631PFP", "QMD6634PFP", "QMD6637PFP", "QMD2281PBS",
                                            "QMD2281APBS", "QMD2281AM1PBS", "QMD2290", "QMD6650PNP"}));
        EXPECT_EQ(Items(d, IDC_CONFIG_ENCODER_LIST),
                  (std::vector<std::string>{"NOT USED", "Q447 Encoder", "Q449 Encoder"}));
        EXPECT_EQ(Items(d, IDC_CONFIG_QMV9902_LIST), (std::vector<std::string>{"NOT USED", "QMV9902"}));
        EXPECT_EQ(Items(d, IDC_CONFIG_QMA7720_LIST), (std::vector<std::string>{"NOT USED", "QMA7720"}));
        for (int id : {IDC_CONFIG_DECODER_LIST, IDC_CONFIG_ENCODER_LIST, IDC_CONFIG_QMV9902_LIST,
                       IDC_CONFIG_QMA7720_LIST})
            EXPECT_EQ(d.GetCurSel(id), 0) << id;
        for (int id : {IDC_CONFIG_DECODER_B8, IDC_CONFIG_ENCODER_ADDR0, IDC_CONFIG_QMV9902_40, IDC_CONFIG_QMA7720_B8})
            EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BA));
        for (int id : {IDC_CONFIG_DECODER_BC, IDC_CONFIG_DECODER_BE, IDC_CONFIG_PC_INTERFACE,
                       IDC_CONFIG_PARALLEL_PORT, IDC_CONFIG_USB})
            EXPECT_FALSE(d.IsDlgItemVisible(id)) << id;
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR0), "40h");
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR1), "42h");
        for (int id : {IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE})
            EXPECT_EQ(d.GetDlgItemText(id), "ENABLE") << id;
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(UsedRows(dlg), "12:12/1/FC");
    // Clearing the lowest bit gives the even number of a pair, so two neighbouring rows share a
    // family code: rows 4 and 5 both give 4.
    for (int row = 0; row < dlg.GetRowCount(); ++row)
        EXPECT_EQ(dlg.GetFamilyCode(row), row & ~1) << row;
    // OK writes a value for every configuration name, the unused devices included. Otherwise
    // Stored would still give -99 here.
    for (const char* name : CPersis::ConfigValueNames())
        EXPECT_EQ(Stored(name), 0) << name;
    EXPECT_FALSE(bus.GetNoHardware()); // OK switched port access on
    EXPECT_TRUE(bus.GetCheckAck());
    EXPECT_TRUE(bus.GetReportErrors());
    EXPECT_TRUE(dlg.IsSystemTestEnabled());
    EXPECT_TRUE(dlg.IsAutoUpdateEnabled());
    EXPECT_FALSE(dlg.IsExtendedMode());
}

TEST_F(ConfigDlgTest, DecoderAtBAhIsStoredAsChoicesAndOpensAgainAsChosen)
{
    {
        // The block ends the first dialog before the second is made, so the choices seen again
        // below have passed through the stored values checked in between.
        CConfigDlg dlg;
        Run(dlg, [](CDialog& d) {
            d.ChooseItem(IDC_CONFIG_DECODER_LIST, 1); // QMD6631PFP, full index 4
            d.ClickItem(IDC_CONFIG_DECODER_BA);
            d.ClickItem(IDC_CONFIG_DECODER_DVB);
            d.ChooseItem(IDC_CONFIG_QMA7720_LIST, 1);
            d.ClickItem(IDC_CONFIG_QMA7720_DVB);
            d.ChooseItem(IDC_CONFIG_QMV9902_LIST, 1);
            d.ClickItem(IDC_CONFIG_QMV9902_42);
            d.ClickItem(IDOK);
        });
        EXPECT_EQ(UsedRows(dlg), "2:2/4/BA 8:8/1/42 10:10/1/B8 12:12/1/FC");
        EXPECT_TRUE(dlg.IsDecoderDvb());
        EXPECT_TRUE(dlg.IsDigitiserDvb());
    }
    // The chip is stored by its number in the full list, not by its position in the list shown:
    // position 1 of the short list is stored as 4. The address is stored as the button's number,
    // so BAh becomes 1.
    EXPECT_EQ(Stored("Video Decoder Device"), 4);
    EXPECT_EQ(Stored("Video Decoder I2C Addr"), 1);
    // The decoder's board option is stored under this name whichever decoder is chosen; here the
    // chip is a QMD6631PFP. Renaming the key to match the chip would lose the setting.
    EXPECT_EQ(Stored("QMD6650 Device Verification Board"), 1);
    EXPECT_EQ(Stored("QMA7720 Device"), 1);
    EXPECT_EQ(Stored("QMA7720 Device Verification Board"), 1);
    EXPECT_EQ(Stored("QMV9902 Device"), 1);
    EXPECT_EQ(Stored("QMV9902 I2C Addr"), 1);

    CConfigDlg again;
    Run(again, [](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_CONFIG_DECODER_LIST), 1);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_BA));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_DVB));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_QMV9902_42));
        EXPECT_EQ(d.GetCurSel(IDC_CONFIG_QMA7720_LIST), 1);
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(again), "2:2/4/BA 8:8/1/42 10:10/1/B8 12:12/1/FC");
}

TEST_F(ConfigDlgTest, FourChannelDecoderOffersBChAndBEh)
{
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        // Short list position 7 is number 10 of the full list, three further on, as position 1 is
        // number 4. The fourth address button is stored as 3, which gives B8h + 2 * 3 = BEh.
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 7); // QMD2290
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BC));
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BE));
        d.ClickItem(IDC_CONFIG_DECODER_BE);
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "2:2/10/BE 12:12/1/FC");
    EXPECT_EQ(Stored("Video Decoder Device"), 10);
    EXPECT_EQ(Stored("Video Decoder I2C Addr"), 3);

    // Opening again shows them; another chip hides them and takes B8h, so a
    // hidden button never stays the choice.
    CConfigDlg again;
    Run(again, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BE));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_BE));
        // The dialog opened with BEh checked. Position 2 (number 5) has no such button, so the
        // check must move to B8h together with the hiding, or OK would build the row at an address
        // the user can't see.
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2);
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BC));
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_CONFIG_DECODER_BE));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_B8));
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(again), "2:2/5/B8 12:12/1/FC");
}

namespace {

// The cells of a row of a Markdown table, trimmed.
std::vector<std::string> TableCells(const std::string& line)
{
    // The first character is dropped because it is the opening bar; kept, it would add an empty
    // first cell. The line must therefore not be empty. Example: "| A | B |" gives "A" and "B",
    // and the closing bar adds no third cell.
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        // A cell of nothing but blanks has no first character to cut from, so it is given as an
        // empty text and still counts. The cells after it keep their index.
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The README's supported chips: the address cell of each decoder row, by
// every chip name the row's first cell gives (a note in brackets left off).
std::map<std::string, std::string> ReadmeDecoderAddresses()
{
    // If the README can't be opened, the loop reads nothing and the map stays empty. The test then
    // fails at its check that the chip name is present.
    std::ifstream readme(LUMBRA_README);
    std::map<std::string, std::string> addresses;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| ", 0) != 0)
            continue;
        const std::vector<std::string> cells = TableCells(line);
        // The second cell picks the decoder rows by exact text, so headings, separator rows and
        // other chip families drop out. A reworded device name in the README would drop its
        // decoders as well.
        if (cells.size() < 3 || cells[1] != "VID_DEC, Video Decoder")
            continue;
        // Example: "QMD6631PFP, QMD6634PFP (note)" gives two names with the same address cell.
        // Where there is no note the search finds nothing, and the cut then keeps the whole name.
        std::stringstream names(cells[0]);
        for (std::string name; std::getline(names, name, ',');) {
            name = name.substr(name.find_first_not_of(' '));
            name = name.substr(0, name.find(" ("));
            addresses[name] = cells[2];
        }
    }
    return addresses;
}

} // namespace

// Every decoder of the full list stands in the README with the address
// buttons the dialog shows for it.
TEST_F(ConfigDlgTest, TheReadmeGivesEachDecoderTheAddressesOffered)
{
    const std::map<std::string, std::string> readme = ReadmeDecoderAddresses();
    CConfigDlg dlg;
    Run(dlg, [&readme](CDialog& d) {
        // The full lists are needed here because the short one leaves out three decoders. The loop
        // below starts at 1 to pass over "NOT USED".
        dynamic_cast<CConfigDlg&>(d).ToggleExtendedMode();
        ASSERT_EQ(d.GetCount(IDC_CONFIG_DECODER_LIST), 12);
        for (int index = 1; index < d.GetCount(IDC_CONFIG_DECODER_LIST); ++index) {
            const std::string chip = d.GetItemText(IDC_CONFIG_DECODER_LIST, index);
            SCOPED_TRACE(chip);
            d.ChooseItem(IDC_CONFIG_DECODER_LIST, index);
            std::string offered;
            // The labels of the visible buttons are joined in rising address order, as in "B8h,
            // BAh", and compared as one text. The README cell must use the same order and the same
            // separator.
            for (int id : {IDC_CONFIG_DECODER_B8, IDC_CONFIG_DECODER_BA, IDC_CONFIG_DECODER_BC, IDC_CONFIG_DECODER_BE})
                if (d.IsDlgItemVisible(id))
                    offered += (offered.empty() ? "" : ", ") + d.GetDlgItemText(id);
            ASSERT_EQ(readme.count(chip), 1u);
            EXPECT_EQ(readme.at(chip), offered);
        }
    });
}

TEST_F(ConfigDlgTest, StoredChoiceOfAHiddenButtonOpensAsB8h)
{
    // Number 5 is the QMD6634PFP, and address choice 2 would be BCh, a button this chip does not
    // show. The dialog falls back to B8h, and OK then replaces the stored 2 with 0.
    StoreProfile({{"Video Decoder Device", 5}, {"Video Decoder I2C Addr", 2}});
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_B8));
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "2:2/5/B8 12:12/1/FC");
    EXPECT_EQ(Stored("Video Decoder I2C Addr"), 0);
}

TEST_F(ConfigDlgTest, EncoderModulesAnswerAt54hAnd56h)
{
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        // The two address buttons keep their ids and change their labels with the chip. The stored
        // choice is thus a button number whose address depends on the chip: button 1 is 42h for
        // "NOT USED" and 56h for a module.
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 1); // Q447 Encoder
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR0), "54h");
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR1), "56h");
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR0), "40h");
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR1), "42h");
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 2); // Q449 Encoder
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR1), "56h");
        d.ClickItem(IDC_CONFIG_ENCODER_ADDR1);
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "4:4/2/56 12:12/1/FC");

    CConfigDlg again; // opens with the module's labels
    Run(again, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ENCODER_ADDR0), "54h");
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 1);
        d.ClickItem(IDC_CONFIG_ENCODER_ADDR0);
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(again), "4:4/1/54 12:12/1/FC");
}

TEST_F(ConfigDlgTest, AddressConflictKeepsTheDialogOpenAndStoresNothing)
{
    // A case makes a conflict with choose, clears it by clicking fixId, and gives in rows the part
    // of the message that names the two devices.
    struct Case {
        const char* name;
        std::function<void(CConfigDlg&)> choose;
        int fixId;
        std::string rows;
    };
    const Case cases[] = {
        {"QME1205 and QMV9902 at 40h",
         [](CConfigDlg& d) {
             // The QME1205 is missing from the short list, so the full lists must be on before
             // position 3 can be chosen.
             d.ToggleExtendedMode();
             d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 3);
             d.ChooseItem(IDC_CONFIG_QMV9902_LIST, 1);
         },
         IDC_CONFIG_QMV9902_42, "Video Encoder (VID_ENC) and Video DAC are both at 40h."},
        {"decoder and QMA7720 at B8h",
         [](CConfigDlg& d) {
             d.ChooseItem(IDC_CONFIG_DECODER_LIST, 3);
             d.ChooseItem(IDC_CONFIG_QMA7720_LIST, 1);
         },
         IDC_CONFIG_QMA7720_BA, "Video Decoder (VID_DEC) and Graphics Digitiser are both at B8h."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case keeps the check for -99 meaningful, since the previous case ended
        // with OK and stored its values. The assignment destroys the old settings object, so the
        // context must get the new pointer before a dialog is made.
        test.settings = std::make_unique<CSettings>(test.dir.filePath(QString(c.name) + ".ini"));
        test.context.SetSettings(test.settings.get());
        CConfigDlg dlg;
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [&](CDialog& d) {
            auto& config = static_cast<CConfigDlg&>(d);
            c.choose(config);
            // The first OK meets the conflict: the dialog stays open and has stored nothing yet.
            // After the click on the other address the second OK goes through, which is the IDOK
            // that DoModal returns.
            d.ClickItem(IDOK);
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(Stored("Video Decoder Device"), -99);
            EXPECT_EQ(Stored("Video Encoder Device"), -99);
            d.ClickItem(c.fixId);
            d.ClickItem(IDOK);
        });
        // The answer to the message box is queued before DoModal, because the conflict comes up
        // while the dialog is still running.
        test.ui.AnswerMessage();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        const auto shown = test.ui.ShownSoFar();
        // At least the dialog and the message have been shown. The message being the last of them
        // also proves that the second OK raised nothing further.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.back().kind, CScriptedUiServices::Kind::Message);
        EXPECT_EQ(shown.back().text, Conflict(c.rows));
        EXPECT_EQ(shown.back().icon, MsgIcon::Exclamation);
    }
}

TEST_F(ConfigDlgTest, ModulesAndUnusedDevicesDoNotConflict)
{
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 1); // a module, at 54h
        d.ChooseItem(IDC_CONFIG_QMV9902_LIST, 1);
        // The unused decoder has B8h checked as well, but an unused row takes no part in the
        // conflict check. The encoder module sits at 54h and so leaves 40h to the QMV9902.
        d.ChooseItem(IDC_CONFIG_QMA7720_LIST, 1); // at B8h with no decoder
        d.ClickItem(IDOK);
        EXPECT_TRUE(d.HasEnded());
    });
    EXPECT_EQ(UsedRows(dlg), "4:4/1/54 8:8/1/40 10:10/1/B8 12:12/1/FC");
}

TEST_F(ConfigDlgTest, ExitProgramEndsTheSystemThroughTheExitPath)
{
    // The count starts at 1 so that the 0 found after the exit shows that the exit path ran and
    // lowered it.
    test.settings->WriteProfileInt("Settings", "Instance Count", 1);
    CConfigDlg dlg;
    test.ui.AnswerModal(IDD_CONFIG, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "&Exit Program");
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 1);
        d.ClickItem(IDCANCEL);
    });
    // Exit Program does not come back as a return value: RunAtStartUp leaves by throwing
    // CProgramExit. The decoder chosen before the click must not be stored, and port access stays
    // off.
    try {
        dlg.RunAtStartUp();
        FAIL() << "Exit Program returned";
    } catch (const CProgramExit& e) {
        EXPECT_EQ(e.exitCode, 0);
    }
    EXPECT_EQ(Stored("Instance Count"), 0);
    EXPECT_EQ(Stored("Video Decoder Device"), -99);
    EXPECT_TRUE(bus.GetNoHardware()); // port access stays off
}

TEST_F(ConfigDlgTest, OkAtStartUpReturns)
{
    CConfigDlg dlg;
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) { d.ClickItem(IDOK); });
    dlg.RunAtStartUp();
    EXPECT_FALSE(bus.GetNoHardware());
}

TEST_F(ConfigDlgTest, OptionButtonsToggleAndAcknowledgeCheckingReachesTheBus)
{
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        d.ClickItem(IDC_CONFIG_ACK_CHECK);
        // The text has a trailing blank, and the comparison is exact.
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_ACK_CHECK), "DISABLE ");
        d.ClickItem(IDC_CONFIG_AUTO_UPDATE);
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_AUTO_UPDATE), "DISABLE ");
        d.ClickItem(IDC_CONFIG_SYSTEM_TEST);
        d.ClickItem(IDC_CONFIG_SYSTEM_TEST);
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_SYSTEM_TEST), "ENABLE");
        d.ClickItem(IDOK);
    });
    // One option drives two bus flags: with acknowledge checking off, error reporting is off too.
    EXPECT_FALSE(bus.GetCheckAck());
    EXPECT_FALSE(bus.GetReportErrors());
    EXPECT_FALSE(dlg.IsAutoUpdateEnabled());
    EXPECT_TRUE(dlg.IsSystemTestEnabled());
    for (const char* name : CPersis::ConfigValueNames())
        EXPECT_EQ(Stored(name), 0) << name; // the options are not kept
}

// An option button set by program, as data exchange sets it, is the option
// OK takes; its text follows, and a click after it flips it back.
TEST_F(ConfigDlgTest, AnOptionButtonSetByProgramIsTheOptionOnOk)
{
    const int ids[] = {IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE};
    for (int off : ids) {
        SCOPED_TRACE(off);
        CConfigDlg dlg;
        Run(dlg, [off](CDialog& d) {
            for (int id : {IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE})
                EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
            // Set off, clicked on, set off again: the click shows that the button works from the
            // state set by program. The last call leaves the option off without a click, and that
            // is the state OK has to take.
            d.CheckDlgButton(off, 0);
            EXPECT_EQ(d.GetDlgItemText(off), "DISABLE ");
            d.ClickItem(off);
            EXPECT_TRUE(d.IsDlgButtonChecked(off));
            EXPECT_EQ(d.GetDlgItemText(off), "ENABLE");
            d.CheckDlgButton(off, 0);
            d.ClickItem(IDOK);
        });
        // Only the option of this round may be off. The bus is shared by the rounds, so the round
        // after the acknowledge check also shows that OK switches both flags on again.
        EXPECT_EQ(dlg.IsSystemTestEnabled(), off != IDC_CONFIG_SYSTEM_TEST);
        EXPECT_EQ(bus.GetCheckAck(), off != IDC_CONFIG_ACK_CHECK);
        EXPECT_EQ(bus.GetReportErrors(), off != IDC_CONFIG_ACK_CHECK);
        EXPECT_EQ(dlg.IsAutoUpdateEnabled(), off != IDC_CONFIG_AUTO_UPDATE);
    }
}

// A chip that only the full lists hold, chosen through them with Alt+D, is
// there at the next start: the dialog opens with the full lists, shows it,
// builds its row and keeps it on OK. Settings of the short lists' chips
// open the short lists, as always.
TEST_F(ConfigDlgTest, AChipOfTheFullListsIsKeptForTheNextStart)
{
    {
        CConfigDlg first;
        Run(first, [&first](CDialog& d) {
            first.ToggleExtendedMode();
            d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 3); // QME1205
            d.ClickItem(IDC_CONFIG_ENCODER_ADDR1);
            d.ClickItem(IDOK);
        });
        EXPECT_EQ(UsedRows(first), "4:4/3/42 12:12/1/FC");
    }
    EXPECT_EQ(Stored("Video Encoder Device"), 3);
    // The cases run in order on the same settings, each over what the one before left. The third
    // sets only the decoder and the QMD8804, because the second has already stored 0 for the
    // encoder; the fourth clears the QMD8804 so that nothing calls for the full lists.
    const struct {
        std::map<std::string, int> stored;
        bool full;
        std::string rows;
    } cases[] = {
        {{}, true, "4:4/3/42 12:12/1/FC"}, // as the first run left them
        {{{"Video Decoder Device", 2}, {"Video Encoder Device", 0}}, true, "2:2/2/B8 12:12/1/FC"},
        {{{"Video Decoder Device", 0}, {"QMD8804 Device", 1}, {"QMD8804 I2C Addr", 1}}, true,
         "6:6/1/BA 12:12/1/FC"},
        {{{"QMD8804 Device", 0}, {"Video Decoder Device", 5}}, false, "2:2/5/B8 12:12/1/FC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        StoreProfile(c.stored);
        CConfigDlg next;
        Run(next, [&](CDialog& d) {
            // Decoder number 2 opens the full lists because the short one begins at number 4 after
            // "NOT USED"; number 5 is in both, so the short lists do. A used QMD8804 is enough by
            // itself to open the full ones.
            EXPECT_EQ(next.IsExtendedMode(), c.full);
            EXPECT_EQ(d.GetCount(IDC_CONFIG_DECODER_LIST), c.full ? 12 : 9);
            EXPECT_EQ(d.IsDlgItemVisible(IDC_CONFIG_QMD8804_LIST), c.full);
            d.ClickItem(IDOK);
        });
        EXPECT_EQ(UsedRows(next), c.rows);
        for (const auto& [name, value] : c.stored)
            EXPECT_EQ(Stored(name.c_str()), value) << name;
    }
}

TEST_F(ConfigDlgTest, ValuesNoListOrButtonHoldsOpenAsTheFirstChoice)
{
    // A settings file edited by hand: nothing outside the lists reaches the
    // table as a used row or an address.
    StoreProfile({{"Video Decoder Device", 40},
                  {"Video Encoder Device", -3},
                  {"QMV9902 Device", 5},
                  {"QMA7720 Device", -1},
                  {"Video Decoder I2C Addr", 9},
                  {"QMV9902 I2C Addr", 2}});
    // The stored numbers lie below zero or past the end of their list or button group: decoder 40
    // of 12 entries, or QMV9902 address 2 with buttons 0 and 1. OK then overwrites them with 0.
    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        for (int id : {IDC_CONFIG_DECODER_LIST, IDC_CONFIG_ENCODER_LIST, IDC_CONFIG_QMV9902_LIST,
                       IDC_CONFIG_QMA7720_LIST})
            EXPECT_EQ(d.GetCurSel(id), 0) << id;
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_DECODER_B8));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CONFIG_QMV9902_40));
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "12:12/1/FC");
    for (const char* name : CPersis::ConfigValueNames())
        EXPECT_EQ(Stored(name), 0) << name;
}

TEST_F(ConfigDlgTest, AltDInTheOpenDialogSwitchesTheListsAndKeepsTheChosenChips)
{
    CConfigDlg dlg;
    // The filter's callback holds a reference to dlg. Declared after it, the filter is destroyed
    // first and can't call into a dialog that is gone.
    CAcceleratorFilter accelerators(CAcceleratorFilter::ExtendedModeTable(), [&dlg](int command) {
        EXPECT_TRUE(command == ID_EXTENDED_MODE_UPPER || command == ID_EXTENDED_MODE_LOWER);
        dlg.ToggleExtendedMode();
    });
    accelerators.Install();
    Run(dlg, [&dlg](CDialog& d) {
        QWidget* focus = d.GetDlgItem(IDC_CONFIG_DECODER_LIST);
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2); // QMD6634PFP
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 1);
        // With Shift or without, the key gives one of two commands, and both switch the lists. The
        // decoder moves from position 2 to another position of the longer list, so it is checked
        // by its text and not by its position.
        QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_TRUE(dlg.IsExtendedMode());
        EXPECT_EQ(d.GetCount(IDC_CONFIG_DECODER_LIST), 12);
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_DECODER_LIST, d.GetCurSel(IDC_CONFIG_DECODER_LIST)), "QMD6634PFP");
        EXPECT_EQ(d.GetCount(IDC_CONFIG_ENCODER_LIST), 4);
        EXPECT_EQ(d.GetCurSel(IDC_CONFIG_ENCODER_LIST), 1);

        // A chip of the full list only is "NOT USED" in the short one.
        d.ChooseItem(IDC_CONFIG_ENCODER_LIST, 3); // QME1205
        QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier);
        EXPECT_FALSE(dlg.IsExtendedMode());
        EXPECT_EQ(d.GetCount(IDC_CONFIG_DECODER_LIST), 9);
        EXPECT_EQ(d.GetCurSel(IDC_CONFIG_DECODER_LIST), 2);
        EXPECT_EQ(d.GetCurSel(IDC_CONFIG_ENCODER_LIST), 0);

        // Back in the full lists, position 2 is a different chip from position 2 of the short
        // list: number 2 here, number 5 there.
        QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier);
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 2); // QMD4417CPFP
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "2:2/2/B8 12:12/1/FC");
    EXPECT_EQ(Stored("Video Decoder Device"), 2); // stored as it is with the full lists

    // After the dialog closed: only the flag and the kept choices change.
    QWidget other;
    // The filter is still installed, and the key goes to a widget outside the dialog. The flag
    // turns to the short lists, yet the table keeps decoder 2, which those lists do not hold.
    QTest::keyClick(&other, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(dlg.IsExtendedMode());
    EXPECT_EQ(UsedRows(dlg), "2:2/2/B8 12:12/1/FC");
    dlg.ToggleExtendedMode();
    EXPECT_TRUE(dlg.IsExtendedMode());
}

TEST_F(ConfigDlgTest, OtherAltKeysPassThrough)
{
    int commands = 0;
    CAcceleratorFilter accelerators(CAcceleratorFilter::ExtendedModeTable(), [&commands](int) { ++commands; });
    accelerators.Install();
    QWidget target;
    QTest::keyClick(&target, Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(&target, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&target, Qt::Key_D);
    EXPECT_EQ(commands, 0);
    // One key press gives exactly one command. After Remove the same key leaves the count at 1.
    QTest::keyClick(&target, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(commands, 1);
    accelerators.Remove();
    QTest::keyClick(&target, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(commands, 1);
}

TEST(ConfigTable, AddressRule)
{
    // The address is the base plus twice the choice for 0 to 3: choice 3 gives B8h + 6 = BEh. A
    // choice outside that range, such as 4 or -1, gives the base itself.
    const struct {
        int choice, address;
    } cases[] = {{0, 0xB8}, {1, 0xBA}, {2, 0xBC}, {3, 0xBE}, {4, 0xB8}, {-1, 0xB8}};
    for (const auto& c : cases)
        EXPECT_EQ(CConfigTable::AddressByChoice(0xB8, c.choice), c.address) << c.choice;
}

TEST(ConfigTable, FindDeviceByI2CAddress)
{
    CConfigTable table;
    CConfigTable::Choices choices;
    choices.decoderChip = 4;
    choices.decoderAddress = 1;
    choices.qmv9902Chip = 0; // row 8 has 0x40 but is not used
    table.Build(choices);
    EXPECT_EQ(table.FindDeviceByI2CAddress(0xBA), -1); // no device owner yet

    // The search returns the slot that this lookup gives for the row's family, not the row number:
    // BAh is found in row 2 and the answer is 0.
    table.SetFamilySlotLookup([](int family) { return family == CConfigTable::kVidDec ? 0 : family == 12 ? 1 : -1; });
    EXPECT_EQ(table.FindDeviceByI2CAddress(0xBA), 0);
    EXPECT_EQ(table.FindDeviceByI2CAddress(0x1BA), 0); // the low byte counts
    EXPECT_EQ(table.FindDeviceByI2CAddress(0xFC), 1);
    // Row 8 holds 40h but has no chip, so it does not answer. B8h finds nothing either, since the
    // decoder has been moved to BAh.
    EXPECT_EQ(table.FindDeviceByI2CAddress(0x40), -1);
    EXPECT_EQ(table.FindDeviceByI2CAddress(0xB8), -1);

    table.SetFamilySlotLookup([](int) { return -1; }); // a family without a device
    EXPECT_EQ(table.FindDeviceByI2CAddress(0xBA), -1);
}

TEST_F(ConfigDlgTest, TheFullListsReachTheQMD8804)
{
    // The short lists hide it.
    {
        CConfigDlg dlg;
        Run(dlg, [](CDialog& d) {
            EXPECT_FALSE(d.IsDlgItemVisible(IDC_CONFIG_QMD8804_LIST));
            EXPECT_FALSE(d.IsDlgItemVisible(IDC_CONFIG_QMD8804_B8));
            d.ClickItem(IDOK);
        });
        EXPECT_EQ(UsedRows(dlg), "12:12/1/FC");
    }
    // OK stores 0 for the hidden controls too, so the run that follows starts from an unused
    // QMD8804 with its first address.
    EXPECT_EQ(Stored("QMD8804 Device"), 0);
    EXPECT_EQ(Stored("QMD8804 I2C Addr"), 0);

    CConfigDlg dlg;
    Run(dlg, [](CDialog& d) {
        static_cast<CConfigDlg&>(d).ToggleExtendedMode();
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_CONFIG_QMD8804_LIST));
        EXPECT_EQ(Items(d, IDC_CONFIG_QMD8804_LIST), (std::vector<std::string>{"NOT USED", "QMD8804T"}));
        EXPECT_EQ(d.GetDlgItemText(IDC_CONFIG_QMD8804_BA), "BAh");
        d.ChooseItem(IDC_CONFIG_QMD8804_LIST, 1);
        d.ClickItem(IDC_CONFIG_QMD8804_BA);
        d.ClickItem(IDOK);
    });
    EXPECT_EQ(UsedRows(dlg), "6:6/1/BA 12:12/1/FC");
    EXPECT_EQ(Stored("QMD8804 Device"), 1);
    EXPECT_EQ(Stored("QMD8804 I2C Addr"), 1);
}

TEST_F(ConfigDlgTest, TheQMD8804ConflictsWithTheDecoderAndTheDigitiser)
{
    // The order of the names in the message is not the row order: the digitiser is row 10 and yet
    // comes before the QMD8804, row 6.
    const std::map<int, std::string> others = {
        {IDC_CONFIG_DECODER_LIST, "Video Decoder (VID_DEC) and QMD8804 are both at B8h."},
        {IDC_CONFIG_QMA7720_LIST, "Graphics Digitiser and QMD8804 are both at B8h."}};
    for (const auto& entry : others) {
        const int other = entry.first;
        const std::string& rows = entry.second;
        SCOPED_TRACE(other);
        // The control id names a separate settings file, so the second round does not start with
        // the devices that the first round stored on OK.
        test.settings = std::make_unique<CSettings>(test.dir.filePath(QString::number(other) + ".ini"));
        test.context.SetSettings(test.settings.get());
        CConfigDlg dlg;
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [&](CDialog& d) {
            static_cast<CConfigDlg&>(d).ToggleExtendedMode();
            d.ChooseItem(IDC_CONFIG_QMD8804_LIST, 1);
            d.ChooseItem(other, 1);
            d.ClickItem(IDOK); // both at B8h
            EXPECT_FALSE(d.HasEnded());
            d.ClickItem(IDC_CONFIG_QMD8804_BA);
            d.ClickItem(IDOK);
        });
        test.ui.AnswerMessage();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(test.ui.ShownSoFar().back().text, Conflict(rows));
        // The constant kQmd8804 serves here as the row number; the family's first row has the same
        // number as its code.
        EXPECT_EQ(dlg.GetI2CAddress(CConfigTable::kQmd8804), 0xBA);
    }
}
