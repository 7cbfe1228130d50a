#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

struct IWbemClassObject;

// A failed step of a WMI query, carrying that step's HRESULT.
class WmiError : public std::runtime_error {
public:
    WmiError(const std::string& step, HRESULT hr);
    HRESULT hresult() const { return hr_; }

private:
    HRESULT hr_;
};

// One object returned by a query; valid only while the visitor that received it runs.
class WmiObject {
public:
    explicit WmiObject(IWbemClassObject* object) : object_(object) {}

    // The property as text; "" when it is null or cannot be read as text.
    std::wstring text(const wchar_t* property) const;
    // The property as a 32-bit integer; absent when it is null or not a number.
    std::optional<int32_t> int32(const wchar_t* property) const;

private:
    IWbemClassObject* object_;
};

// Queries over ROOT\CIMV2. Each query initialises COM on the calling thread (apartment-threaded)
// and uninitialises it again on every path, so it can run on any thread that is not a
// multithreaded apartment. A failed step throws WmiError.
class WindowsWmiUtils {
public:
    // True for a failure HRESULT, except RPC_E_TOO_LATE (security already set in this process).
    static bool isError(HRESULT hr);

    // Runs `wql` and shows each returned object to `visit`, in the order WMI enumerates them.
    static void query(const std::wstring& wql, const std::function<void(const WmiObject&)>& visit);

    // The text of `property` of the last object returned, "" when there is none.
    static std::wstring getWmiStringData(const std::wstring& wql, const std::wstring& property);
    // The "InterfaceIndex" of the last network adapter whose name begins with "nuvro" (any
    // letter case): the core's TUN adapter. Absent when there is none.
    static std::optional<int32_t> getWmiIntData();
};
