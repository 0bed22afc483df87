#pragma once
// Sweep rows of the I2C link tests.
#include "device/DeviceFixture.h"
#include "device/DeviceManager.h"
#include "i2c/ContI2CTestDlg.h"
#include "res/I2CIds.h"
#include "support/FaultSweep.h"
#include "sweep/DialogCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// One pass of Run Continuous I2C Test over four test registers written and
// read back one at a time: "Bytes Rebounded" counts only registers whose
// write and read both went through.
class ContinuousTestPassSweep : public SweepCase {
public:
    void SetUp() override
    {
        board.AddRegisterChip(kDev);
        m_manager = std::make_unique<CPlacingManager>(test.ClearConfigRows());
        m_manager->Place();
        m_dialog = m_manager->GetContI2CTestDlg();
        m_dialog->SetDeviceSlot(0);
        ASSERT_TRUE(m_dialog->Create());
        m_dialog->ClickItem(IDC_CONT_I2C_GO);
    }
    void Run() override { (void)m_dialog->RunTestStep(); }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanPass = dynamic_cast<const ContinuousTestPassSweep&>(clean);
        const int rebounded = std::stoi(Text(IDC_CONT_I2C_BYTES));
        EXPECT_EQ(cleanPass.Text(IDC_CONT_I2C_BYTES), "4");
        if (board.Faults().MessageFaultStruck()) {
            EXPECT_LT(rebounded, 4) << "a register the fault stopped has not rebounded";
            EXPECT_GE(std::stoi(Text(IDC_CONT_I2C_ERRORS)), 1);
        } else {
            EXPECT_EQ(rebounded, 4);
        }
    }

private:
    static constexpr BYTE kDev = 0x88;
    class CPlacingManager : public CDeviceManager {
    public:
        using CDeviceManager::CDeviceManager;
        void Place()
        {
            auto device = ::BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, [](CTestDevice& d) { d.Define(0x00, 0x03, 0x83); });
            device->multiByte = false;
            PlaceDevice(0, std::move(device));
        }
    };
    std::string Text(int id) const { return m_dialog->GetDlgItemText(id); }

protected:
    CContI2CTestDlg& Dialog() const { return *m_dialog; }

private:
    std::unique_ptr<CPlacingManager> m_manager;
    CContI2CTestDlg* m_dialog = nullptr;
};

// A run of Run Continuous I2C Test from Go to its end, three passes long,
// with the clock held in each of its reads in turn: the run brings one
// dialog (the stuck-clock notice for a held clock), and a held clock ends
// the pass and the run where it struck.
class ContinuousTestRunSweep : public ContinuousTestPassSweep {
public:
    void Run() override
    {
        for (int pass = 0; pass < 3 && Dialog().IsRunning(); ++pass)
            if (Dialog().RunTestStep())
                Dialog().SetRunning(false);
    }
    void Check(const SweepCase&, const SweepFault& fault) override
    {
        EXPECT_LE(DialogsInRun(*this), 1) << "one run, one dialog";
        if (fault.kind == SimMessageFault::HoldClock && board.Faults().MessageFaultStruck()) {
            EXPECT_FALSE(Dialog().IsRunning()) << "the run goes on after the time-out";
            EXPECT_EQ(MessagesIn(RunEvents()), fault.message + 1) << "the bus was used after the time-out\n  bus: "
                                                                  << RunEvents();
        }
    }
};
