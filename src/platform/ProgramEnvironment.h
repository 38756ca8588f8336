#pragma once
// The environment of the programs this program starts: its own, with what tells their toolkits to answer on the
// desktop's accessibility bus (a setting the user made stays as it is), and the address of the accessibility bus
// this program started, once known. A start while that bus is coming up waits for its address, so that a program
// started meanwhile does not miss the bus it would join.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Qt programs join the accessibility bus only when this is set, or when a reader had asked before they started.
inline constexpr std::string_view kQtAccessibilityAlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
// The user's word that programs stay off the accessibility bus (GTK's bridge reads it).
inline constexpr std::string_view kNoAtBridge = "NO_AT_BRIDGE";
// Where programs look first for the accessibility bus.
inline constexpr std::string_view kBusAddressVariable = "AT_SPI_BUS_ADDRESS";

// The environment (NAME=value entries) with Qt told to answer on the bus, unless the user set that variable
// or NO_AT_BRIDGE already.
std::vector<std::string> WithAccessibility(std::vector<std::string> environment);

class ProgramEnvironment {
public:
    static ProgramEnvironment& instance();

    // The accessibility bus of our own is being started: programs started until it is there (or not, or the
    // deadline passed) wait for its address.
    void busStarting(std::chrono::steady_clock::time_point deadline);
    // The bus is there: its address goes into this program's environment, where the accessibility library reads
    // it, and so to every program started from now on.
    void busStarted(const std::string& address);
    // The bus did not start or has ended: its address is taken back.
    void busGone();

    // The environment for a program started now (NAME=value entries).
    std::vector<std::string> forProgram();
    // The starts waiting now for the bus's address.
    int startsWaiting();

private:
    ProgramEnvironment() = default;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool starting_ = false;
    std::chrono::steady_clock::time_point deadline_;
    bool ownAddress_ = false;
    int waiting_ = 0;
};

} // namespace platform
