// rgeoip.dll: the name of the machine's default network interface, from the routing table (the
// default route with the lowest metric) and the adapter table (its friendly name).

// Order matters: the socket headers first, then the IP helper API that builds on them.
#include <winsock2.h>

#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::vector<char> adapterTable() {
    ULONG size = 16 * 1024;
    std::vector<char> buffer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        buffer.resize(size);
        const ULONG result = GetAdaptersAddresses(
            AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr,
            reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        if (result == NO_ERROR) {
            return buffer;
        }
        if (result != ERROR_BUFFER_OVERFLOW) {
            break;
        }
    }
    return {};
}

const IP_ADAPTER_ADDRESSES* adapterUp(const std::vector<char>& table, ADDRESS_FAMILY family,
                                      NET_IFINDEX index) {
    if (table.empty()) {
        return nullptr;
    }
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(table.data()); adapter;
         adapter = adapter->Next) {
        const NET_IFINDEX adapterIndex =
            family == AF_INET ? adapter->IfIndex : adapter->Ipv6IfIndex;
        if (adapterIndex == index && adapter->OperStatus == IfOperStatusUp) {
            return adapter;
        }
    }
    return nullptr;
}

std::string toUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();
    return result;
}

// The adapter of the default route with the lowest effective metric (the route's own plus its
// interface's), among adapters that are up; nullptr when there is none.
const IP_ADAPTER_ADDRESSES* bestDefaultAdapter(const std::vector<char>& adapters,
                                               ADDRESS_FAMILY family) {
    MIB_IPFORWARD_TABLE2* routes = nullptr;
    if (GetIpForwardTable2(family, &routes) != NO_ERROR) {
        return nullptr;
    }
    const IP_ADAPTER_ADDRESSES* best = nullptr;
    ULONG bestMetric = 0;
    for (ULONG i = 0; i < routes->NumEntries; ++i) {
        const MIB_IPFORWARD_ROW2& route = routes->Table[i];
        if (route.DestinationPrefix.PrefixLength != 0) {
            continue;
        }
        const IP_ADAPTER_ADDRESSES* adapter = adapterUp(adapters, family, route.InterfaceIndex);
        if (!adapter) {
            continue;
        }
        const ULONG metric =
            route.Metric + (family == AF_INET ? adapter->Ipv4Metric : adapter->Ipv6Metric);
        if (!best || metric < bestMetric) {
            best = adapter;
            bestMetric = metric;
        }
    }
    FreeMibTable(routes);
    return best;
}

std::string defaultInterfaceName() {
    const std::vector<char> adapters = adapterTable();
    for (const ADDRESS_FAMILY family : {AF_INET, AF_INET6}) {
        const IP_ADAPTER_ADDRESSES* adapter = bestDefaultAdapter(adapters, family);
        if (adapter && adapter->FriendlyName) {
            return toUtf8(adapter->FriendlyName);
        }
    }
    return {};
}

}  // namespace

// The answer stays valid until the next call; "" when there is no default route. The buffer is
// plain static storage: the client unloads the library after each call, so nothing may be left
// for the runtime to clean up at thread or process exit.
extern "C" __declspec(dllexport) const char* get_default_interface() {
    static char answer[1024];
    static std::mutex mutex;
    const std::string name = defaultInterfaceName();
    std::lock_guard lock(mutex);
    const size_t length = std::min(name.size(), sizeof answer - 1);
    name.copy(answer, length);
    answer[length] = '\0';
    return answer;
}
