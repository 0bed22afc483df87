// The QMD2281 line's bit-field catalogues against their register maps: no
// faults, and every bit they write inside its register's mask.
#include "chips/QMD2281.h"
#include "chips/QMD2281A.h"
#include "chips/QMD2281AM1.h"
#include "device/ChipClasses.h"
#include "device/RegDB.h"
#include "support/DecoderChipFixture.h"
#include "support/CatalogueCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2281_catalogue_test {

namespace {

template <typename Chip>
constexpr auto* Make = &MakeDecoderChip<Chip, CQMD2281>;

class QMD2281CatalogueTest : public BusTest {};

TEST_F(QMD2281CatalogueTest, CataloguesHaveNoFaultsAndEveryWrittenBitIsInsideItsMask)
{
    // Every field the pages bind, as the chip's apply and read-back use them.
    const std::vector<DWORD> pageFields = {0,   2,   13,  14,  15,  19,  26,  37,  38,  41,  46,  64,  65,
                                           66,  76,  77,  78,  79,  80,  400, 401, 426, 432, 433, 451, 452,
                                           453, 454, 455, 456, 457, 458, 459, 460};
    struct Case {
        std::unique_ptr<CQMD2281> chip;
        std::vector<DWORD> extraFields;
    };
    Case cases[] = {{Make<CQMD2281>(7, "QMD2281PBS"), {}},
                    {Make<CQMD2281A>(8, "QMD2281APBS"), {438, 439, 440, 463, 464, 465, 466, 467, 468, 469, 470}},
                    {Make<CQMD2281AM1>(9, "QMD2281AM1PBS"),
                     {438, 439, 440, 463, 464, 465, 466, 467, 468, 469, 470, 503, 550, 551}}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.chip->GetDeviceClassName());
        std::vector<DWORD> fields = pageFields;
        fields.insert(fields.end(), c.extraFields.begin(), c.extraFields.end());
        if (c.chip->GetDeviceClassName() != "CQMD2281")
            std::erase(fields, 15u); // blanked on the later silicon
        const CCatalogueReport direct = CheckCatalogue(*c.chip->GetRegDB1(), *c.chip, fields);
        EXPECT_EQ(direct.faults, std::vector<std::string>{});
        EXPECT_EQ(direct.maskedOut, std::vector<CMaskedOutBits>{});
        const CCatalogueReport indirect = CheckCatalogue(*c.chip->GetRegDB2(), *c.chip, {84}, kBankIndirect);
        EXPECT_EQ(indirect.faults, std::vector<std::string>{});
        EXPECT_EQ(indirect.rows, 1u);
    }
}

} // namespace

} // namespace qmd_2281_catalogue_test
