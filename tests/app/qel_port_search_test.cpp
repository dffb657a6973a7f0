// The port search over a fake device tree and in-memory devices: the port
// list and its virtual flags, the threads of each mode with their end
// messages, the candidate rule, the once-only starts, the switches, and
// stopping a running search.
#include "app/qel_port_search.h"

#include "platform/command_line.h"
#include "platform/known_folders.h"
#include "tests/app/memory_serial_port.h"
#include "tests/app/port_status_window.h"
#include "tests/app/qel_port_printer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>

namespace {

using namespace qeltest;
using qel::TQelPortSearch;

// The tests treat every code from 0 to 5 alike, and every code from 6 to 10 as virtual-only.
constexpr std::int32_t THIS_SYSTEM = 0;           // the version code on this system: every port a candidate
constexpr std::int32_t OLD_SYSTEM = 3;            // another code below 6
constexpr std::int32_t VIRTUAL_ONLY_SYSTEM = 8;   // a code of 6 to 10: only virtual ports are candidates

// A device with Silent behaviour gives no identification, so a list probe leaves its port at
// mpeCOM.
TLoggerProfile Silent()
{
    TLoggerProfile profile;
    profile.Behaviour = TBehaviour::Silent;
    return profile;
}

class PortSearchTest : public ::testing::Test {
protected:
    // FDir is declared before FConfig, so it is built first and FConfig can already use its path.
    // The fake sysfs root and device folder make the port list see only the ports AddPort creates.
    PortSearchTest() : FConfig("XDG_CONFIG_HOME", FDir.File("config"))
    {
        plat::SetSysfsRoot(FDir.File("sys"));
        plat::SetDeviceFolder(FDir.File("dev"));
    }
    ~PortSearchTest() override
    {
        // Reset so that later tests do not read a temporary folder that has already been removed.
        plat::SetSysfsRoot("");
        plat::SetDeviceFolder("");
    }

    // A port of the device tree, answering as the profile says.
    std::shared_ptr<TMemoryDevice> AddPort(const std::string& tty, const TLoggerProfile& profile = Silent())
    {
        // A port is a class/tty/<tty>/device folder; only names beginning with ttyS get a type
        // file, and the tests treat those as not virtual.
        const auto folder = FDir.Path() / "sys" / "class" / "tty" / tty;
        std::filesystem::create_directories(folder / "device");
        if (tty.starts_with("ttyS")) {
            WriteWholeFile((folder / "type").string(), "4\n");
        }
        auto device = LoggerDevice(profile);
        // The opener maps the device path to the in-memory device, so opening that path reaches
        // this device.
        FOpener.Add(Device(tty), device);
        return device;
    }
    std::string Device(const std::string& tty) const { return FDir.File("dev") + "/" + tty; }

    // One search of FList until every thread it started has reported to
    // window; answers the number of threads.
    int SearchAndWait(qel::TQelPortThreadMode mode, std::int32_t winVersion, TPortStatusWindow& window)
    {
        // Each call makes a new search over the fixture's shared FList, so the list's state
        // carries from one call to the next within a test.
        TQelPortSearch search(FList, winVersion);
        const int threads = search.Search(window.Handle(), mode);
        // Stop runs only after as many statuses as Search reported threads have arrived.
        window.WaitFor(static_cast<std::size_t>(threads));
        search.Stop();
        return threads;
    }

    // Threads report in any order, so results from several threads are compared after sorting.
    static std::vector<TPortStatus> Sorted(std::vector<TPortStatus> status)
    {
        std::sort(status.begin(), status.end());
        return status;
    }

    TempDir FDir;
    ScopedEnv FConfig;
    TMemoryPortOpener FOpener;
    TPortStatusWindow FWindow;
    qel::TQelPortList FList;
};

// The list comes out sorted by name, not in the order the ports were added; with code 8 only the
// two virtual ports are opened, and the others keep mpeUNKNOWN.
TEST_F(PortSearchTest, FromCodeSixTheListModeProbesTheVirtualPortsInKeyOrder)
{
    AddPort("ttyS1");
    AddPort("ttyUSB0");
    AddPort("ttyS0");
    AddPort("ttyACM0");
    // The list mode runs one thread whatever the number of ports, and ends with status {3, -1}.
    EXPECT_EQ(SearchAndWait(qel::mptLIST, VIRTUAL_ONLY_SYSTEM, FWindow), 1);

    struct TExpected {
        std::string Tty;
        bool Virtual;
        qel::TQelPortError Error;
    };
    const TExpected expected[] = {
        {"ttyACM0", true, qel::mpeCOM},
        {"ttyS0", false, qel::mpeUNKNOWN},
        {"ttyS1", false, qel::mpeUNKNOWN},
        {"ttyUSB0", true, qel::mpeCOM},
    };
    ASSERT_EQ(FList.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const qel::TQelPort& port = *FList.GetItem(i);
        EXPECT_EQ(port.port, Device(expected[i].Tty)) << i;
        EXPECT_EQ(port.vcp, expected[i].Virtual) << i;
        EXPECT_EQ(port.error, expected[i].Error) << i;
        EXPECT_FALSE(port.search) << i;
    }
    EXPECT_EQ(FOpener.Opened(), (std::vector<std::string>{Device("ttyACM0"), Device("ttyUSB0")}));
    EXPECT_EQ(FWindow.Received(), (std::vector<TPortStatus>{{3, -1}}));
}

TEST_F(PortSearchTest, OnThisSystemTheListModeProbesEveryPort)
{
    AddPort("ttyS0");
    AddPort("ttyUSB0");
    TLoggerProfile logger;
    logger.ModelCode = 0x6602;
    logger.Serial = 31337;
    AddPort("ttyS1", logger);
    EXPECT_EQ(SearchAndWait(qel::mptLIST, THIS_SYSTEM, FWindow), 1);
    EXPECT_EQ(FOpener.Opened(), (std::vector<std::string>{Device("ttyS0"), Device("ttyS1"), Device("ttyUSB0")}));
    // Index 1 in name order (ttyS0, ttyS1, ttyUSB0) is the answering logger, so it gets mpeOK and
    // its serial.
    EXPECT_EQ(FList.GetItem(1)->error, qel::mpeOK);
    EXPECT_EQ(FList.GetItem(1)->id_sn, 31337u);
    EXPECT_EQ(FWindow.Received(), (std::vector<TPortStatus>{{3, -1}}));
}

TEST_F(PortSearchTest, TheSystemCodeChoosesTheListModesCandidates)
{
    AddPort("ttyS0");
    AddPort("ttyUSB0");
    struct TCase {
        std::int32_t Code;
        std::vector<std::string> Opened;
    };
    const TCase cases[] = {
        {THIS_SYSTEM, {"ttyS0", "ttyUSB0"}},
        {OLD_SYSTEM, {"ttyS0", "ttyUSB0"}},
        {5, {"ttyS0", "ttyUSB0"}},
        {6, {"ttyUSB0"}},
        {10, {"ttyUSB0"}},
    };
    // Opened() keeps growing across searches, so each case compares only what it added; after the
    // first case, the second compares from entry 2 on.
    std::size_t before = 0;
    for (const TCase& c : cases) {
        // A new window for each case, so Received holds only that search's status.
        TPortStatusWindow window;
        EXPECT_EQ(SearchAndWait(qel::mptLIST, c.Code, window), 1) << c.Code;
        const std::vector<std::string> all = FOpener.Opened();
        std::vector<std::string> expected;
        for (const std::string& tty : c.Opened) {
            expected.push_back(Device(tty));
        }
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected)
            << c.Code;
        before = all.size();
    }
}

TEST_F(PortSearchTest, WithoutPortsEachModeReportsOnce)
{
    struct TCase {
        qel::TQelPortThreadMode Mode;
        TPortStatus Status;
    };
    // The first number is the mode; when there are no ports, the single-port modes report -2 and
    // the list mode reports -1.
    const TCase cases[] = {
        {qel::mptSEARCH_ALL, {0, -2}},
        {qel::mptSEARCH_FAST, {1, -2}},
        {qel::mptSEARCH_LIST, {2, -2}},
        {qel::mptLIST, {3, -1}},
    };
    for (const TCase& c : cases) {
        TPortStatusWindow window;
        EXPECT_EQ(SearchAndWait(c.Mode, THIS_SYSTEM, window), 1) << int(c.Mode);
        EXPECT_EQ(window.Received(), std::vector<TPortStatus>{c.Status}) << int(c.Mode);
        EXPECT_EQ(FList.Count(), 0);
    }
    // Code 4 is none of the four modes: it starts no thread, sends nothing and opens nothing.
    EXPECT_EQ(SearchAndWait(static_cast<qel::TQelPortThreadMode>(4), THIS_SYSTEM, FWindow), 0);
    EXPECT_TRUE(FWindow.Received().empty());
    EXPECT_TRUE(FOpener.Opened().empty());
}

TEST_F(PortSearchTest, SinglePortModesStartAThreadPerCandidatePort)
{
    // As "COM1" (not virtual) and "COM5" (virtual): the fast mode takes only
    // the virtual port; the other modes take both.
    auto plain = AddPort("ttyS0");
    auto usb = AddPort("ttyUSB0");
    struct TCase {
        qel::TQelPortThreadMode Mode;
        std::vector<TPortStatus> Status;
        std::vector<bool> Searched;
    };
    // The second number of a single-port status is the port's index in FList: ttyS0 is 0 and
    // ttyUSB0 is 1, so the fast mode reports only {1, 1}.
    const TCase cases[] = {
        {qel::mptSEARCH_ALL, {{0, 0}, {0, 1}}, {true, true}},
        {qel::mptSEARCH_FAST, {{1, 1}}, {false, true}},
        {qel::mptSEARCH_LIST, {{2, 0}, {2, 1}}, {true, true}},
    };
    for (const TCase& c : cases) {
        TPortStatusWindow window;
        EXPECT_EQ(SearchAndWait(c.Mode, VIRTUAL_ONLY_SYSTEM, window), static_cast<int>(c.Status.size())) << int(c.Mode);
        EXPECT_EQ(Sorted(window.Received()), c.Status) << int(c.Mode);
        ASSERT_EQ(FList.Count(), 2);
        EXPECT_EQ(FList.GetItem(0)->search, c.Searched[0]) << int(c.Mode);
        EXPECT_EQ(FList.GetItem(1)->search, c.Searched[1]) << int(c.Mode);
        // Only virtual ports get the 9600 Bd probe; the others the 115200 Bd one.
        EXPECT_EQ(usb->Baud, 9600) << int(c.Mode);
        EXPECT_EQ(plain->Baud, c.Searched[0] ? 115200 : 0) << int(c.Mode);
        // Reset so that the next case sees 0 when it skips ttyS0; usb needs no reset, since every
        // mode sets it to 9600.
        plain->Baud = 0;
    }
}

TEST_F(PortSearchTest, FastModeWithoutVirtualPortsTakesEveryPort)
{
    AddPort("ttyS0");
    AddPort("ttyS4");
    // Without a virtual port, the fast mode falls back to every port and starts two threads.
    EXPECT_EQ(SearchAndWait(qel::mptSEARCH_FAST, THIS_SYSTEM, FWindow), 2);
    EXPECT_EQ(Sorted(FWindow.Received()), (std::vector<TPortStatus>{{1, 0}, {1, 1}}));
}

TEST_F(PortSearchTest, OnThisSystemASilent9600PortIsTriedAt115200)
{
    TLoggerProfile fastLogger;
    fastLogger.Protocol = TProtocol::Crc16;
    fastLogger.ModelCode = 1;
    fastLogger.Serial = 0x010203;
    auto device = AddPort("ttyS0", fastLogger);
    EXPECT_EQ(SearchAndWait(qel::mptSEARCH_ALL, THIS_SYSTEM, FWindow), 1);
    const qel::TQelPort& port = *FList.GetItem(0);
    EXPECT_EQ(port.error, qel::mpeOK);
    EXPECT_EQ(port.id_sn, 0x010203u);
    // Two opens: first at 9600 Bd, where the device stays silent, then at 115200 Bd, where it
    // answers.
    EXPECT_EQ(device->Opens, 2);
    EXPECT_EQ(device->Baud, 115200);
}

TEST_F(PortSearchTest, APortThatDoesNotOpenIsNotTriedAgain)
{
    // The port exists in sysfs but not in the opener, so its open fails with mpePORT and is tried
    // once only, though a status is still sent.
    std::filesystem::create_directories(FDir.Path() / "sys" / "class" / "tty" / "ttyUSB0" / "device");
    EXPECT_EQ(SearchAndWait(qel::mptSEARCH_ALL, OLD_SYSTEM, FWindow), 1);
    EXPECT_EQ(FList.GetItem(0)->error, qel::mpePORT);
    EXPECT_EQ(FOpener.Opened(), std::vector<std::string>{Device("ttyUSB0")});
    EXPECT_EQ(FWindow.Received(), (std::vector<TPortStatus>{{0, 0}}));
}

TEST_F(PortSearchTest, ASearchRunsOnce)
{
    AddPort("ttyUSB0");
    TQelPortSearch first(FList, THIS_SYSTEM);
    EXPECT_EQ(first.Search(FWindow.Handle(), qel::mptSEARCH_ALL), 1);
    // Once a search has started, a second Search on the same object starts nothing and answers 0,
    // and a later Start adds no status.
    EXPECT_EQ(first.Search(FWindow.Handle(), qel::mptLIST), 0);
    first.Start(FWindow.Handle());
    FWindow.WaitFor(1);
    first.Stop();
    EXPECT_EQ(FWindow.Received(), (std::vector<TPortStatus>{{0, 0}}));

    TPortStatusWindow window;
    TQelPortSearch second(FList, THIS_SYSTEM);
    second.Start(window.Handle());
    // The second Start and the later Search add nothing, so the window gets exactly one list
    // status.
    second.Start(window.Handle());
    EXPECT_EQ(second.Search(window.Handle(), qel::mptSEARCH_ALL), 0);
    window.WaitFor(1);
    second.Stop();
    EXPECT_EQ(window.Received(), (std::vector<TPortStatus>{{3, -1}}));
    // The first search's silent port at 9600 and at 115200 Bd, the second's at 9600 Bd.
    EXPECT_EQ(FOpener.Opened().size(), 3u);
}

TEST_F(PortSearchTest, AStatusForAWindowThatIsGoneIsDropped)
{
    AddPort("ttyUSB0");
    // The list is filled here directly, since no TQelPortSearch fills it in this test.
    FList.ReadSerialPorts();
    plat::TMessageQueue queue;
    int received = 0;
    const plat::HWND gone = plat::CreateWindowHandle(queue, [&](plat::UINT, plat::WPARAM, plat::LPARAM) -> plat::LRESULT {
        ++received;
        return 0;
    }, true);
    // The window is gone before the thread runs: its status is dropped, but the probe still runs
    // and sets mpeCOM.
    plat::DestroyWindowHandle(gone);
    auto thread = qel::TQelPortThread::Create(gone, qel::mptLIST, -1, FList, false);
    thread->WaitFor();
    queue.ProcessMessages();
    EXPECT_EQ(received, 0);
    EXPECT_EQ(FList.GetItem(0)->error, qel::mpeCOM);
}

TEST_F(PortSearchTest, AStopRequestEndsTheProbeAtOnceAndProbesNoFurtherPort)
{
    auto first = AddPort("ttyUSB0");
    auto second = AddPort("ttyUSB1");
    std::latch reached(1);
    std::latch terminated(1);
    // The hook holds the probe inside its handshake write (first byte 0x80) until Terminate has
    // been called, so the stop arrives in the middle of a probe.
    first->AfterWrite = [&](const TBytes& written) {
        if (written[0] == 0x80) {
            reached.count_down();
            terminated.wait();
        }
    };
    FList.ReadSerialPorts();
    auto thread = qel::TQelPortThread::Create(FWindow.Handle(), qel::mptLIST, -1, FList, false);
    reached.wait();
    thread->Terminate();
    terminated.count_down();
    thread->WaitFor();
    // NowMs staying 0 is how the test checks that the probe ended at once after the stop.
    EXPECT_EQ(first->NowMs, 0);
    EXPECT_FALSE(first->InUse);
    EXPECT_EQ(first->Written.size(), 3u);   // two resyncs and the handshake
    EXPECT_EQ(second->Opens, 0);
    // The port that was never probed keeps mpeUNKNOWN, yet the end status is still sent.
    EXPECT_EQ(FList.GetItem(1)->error, qel::mpeUNKNOWN);
    EXPECT_EQ(FWindow.Received(), (std::vector<TPortStatus>{{3, -1}}));
}

class ProgramPortSearchTest : public PortSearchTest {
protected:
    ~ProgramPortSearchTest() override
    {
        // Ends the global search and puts back a command line without switches, so neither leaks
        // into later tests.
        qel::FinalizePortSearch();
        const char* argv[] = {"reader"};
        plat::SetCommandLine(1, argv);
    }
};

TEST_F(ProgramPortSearchTest, StartedOnceFromTheStartPage)
{
    AddPort("ttyS0");
    AddPort("ttyUSB0");
    // Before InitPortSearch, SearchQelPorts starts nothing.
    EXPECT_EQ(qel::SearchQelPorts(FWindow.Handle(), qel::mptLIST), 0);   // before initialisation
    qel::InitPortSearch();
    qel::StartPortSearch(FWindow.Handle());
    // The second start and the later search start nothing, so one status arrives.
    qel::StartPortSearch(FWindow.Handle());
    EXPECT_EQ(qel::SearchQelPorts(FWindow.Handle(), qel::mptSEARCH_ALL), 0);
    EXPECT_EQ(FWindow.WaitFor(1), (std::vector<TPortStatus>{{3, -1}}));
    ASSERT_EQ(qel::PortList.Count(), 2);
    // This system's version code makes the plain serial port a candidate too.
    EXPECT_EQ(qel::PortList.GetItem(0)->error, qel::mpeCOM);
    EXPECT_EQ(qel::PortList.GetItem(1)->error, qel::mpeCOM);
    // Finalizing empties the global list and sends no further status.
    qel::FinalizePortSearch();
    EXPECT_EQ(qel::PortList.Count(), 0);
    EXPECT_EQ(FWindow.Received().size(), 1u);
    EXPECT_EQ(FOpener.Opened(), (std::vector<std::string>{Device("ttyS0"), Device("ttyUSB0")}));
}

TEST_F(ProgramPortSearchTest, FinalizingWaitsForTheRunningProbe)
{
    auto device = AddPort("ttyUSB0");
    std::latch reached(1);
    std::latch finalizing(1);
    device->AfterWrite = [&](const TBytes& written) {
        // The third write is the handshake after two resyncs; the probe blocks there until the
        // finalizer thread has begun.
        if (written[0] == 0x80 && device->Written.size() == 3) {
            reached.count_down();
            finalizing.wait();
        }
    };
    qel::InitPortSearch();
    qel::StartPortSearch(FWindow.Handle());
    reached.wait();
    std::thread finalizer([&] {
        finalizing.count_down();
        qel::FinalizePortSearch();
    });
    finalizer.join();
    // InUse being false after join shows that FinalizePortSearch returned only after the probe
    // closed its port.
    EXPECT_FALSE(device->InUse);   // the probe has ended and closed its port
    EXPECT_EQ(qel::PortList.Count(), 0);
}

TEST_F(ProgramPortSearchTest, SwitchesAreReadAtInitialisationAndKept)
{
    const char* argv[] = {"reader", "P:/dev/ttyUSB3", "n:Tank 7", "p:other"};
    plat::SetCommandLine(4, argv);
    qel::InitPortSearch();
    const char* later[] = {"reader", "p:changed"};
    plat::SetCommandLine(2, later);
    // Values are taken from "P:" and "n:" at InitPortSearch, and a later command line does not
    // change them.
    EXPECT_EQ(qel::PortSwitchValue(), "/dev/ttyUSB3");
    EXPECT_EQ(qel::NameSwitchValue(), "Tank 7");
    qel::FinalizePortSearch();
    // Finalizing clears the kept values.
    EXPECT_EQ(qel::PortSwitchValue(), "");

    const char* none[] = {"reader", "p:"};
    plat::SetCommandLine(2, none);
    qel::InitPortSearch();
    // "p:" does not set the port value, so with no other switch both values stay empty.
    EXPECT_EQ(qel::PortSwitchValue(), "");
    EXPECT_EQ(qel::NameSwitchValue(), "");
}

} // namespace
