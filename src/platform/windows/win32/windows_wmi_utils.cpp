/*
 * Runs WQL queries against ROOT\CIMV2 and hands the resulting objects to a callback one by one.
 * query does the COM set-up, the connection and the enumeration, and turns a failing step into a
 * WmiError that names it. The string and integer getters are thin callers that keep the value of
 * the last object. COM is initialised and uninitialised within each query, so no connection is
 * kept between calls.
 */
#include "platform/windows/win32/windows_wmi_utils.h"

#include <oleauto.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <cstdio>

using Microsoft::WRL::ComPtr;

namespace {

// Gives lines such as "WMI ExecQuery failed: 0x80041017". The code is padded to eight digits, so
// it takes ten characters and a null, well within the buffer.
std::string describe(const std::string& step, HRESULT hr) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return "WMI " + step + " failed: " + text;
}

void check(const char* step, HRESULT hr) {
    if (WindowsWmiUtils::isError(hr)) {
        throw WmiError(step, hr);
    }
}

// Balances a successful CoInitializeEx, also when a later step throws.
class ComApartment {
public:
    // When the check throws, the object was never constructed and its destructor does not run, so
    // a failed initialisation is not balanced. A thread already in the multithreaded apartment
    // fails here.
    ComApartment() { check("CoInitializeEx", CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// Owns a system string for one scope. COM calls taking a BSTR expect its hidden length prefix,
// which a plain wide string lacks.
class Bstr {
public:
    explicit Bstr(const wchar_t* text) : value_(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return value_; }

private:
    BSTR value_;
};

// Owns a VARIANT for one scope. Clearing it frees whatever it holds, such as the string of a text
// property, on every return path.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &value_; }

private:
    VARIANT value_;
};

// Reads `property` converted to `type`; false when it is missing, null or not convertible.
bool readProperty(IWbemClassObject* object, const wchar_t* property, VARTYPE type, Variant& out) {
    if (FAILED(object->Get(property, 0, out.get(), nullptr, nullptr))) {
        return false;
    }
    // Tested before converting, because an empty value would convert to 0 or "" and pass for a
    // real answer.
    if (V_VT(out.get()) == VT_NULL || V_VT(out.get()) == VT_EMPTY) {
        return false;
    }
    return SUCCEEDED(VariantChangeType(out.get(), out.get(), 0, type));
}

}  // namespace

WmiError::WmiError(const std::string& step, HRESULT hr)
    : std::runtime_error(describe(step, hr)), hr_(hr) {}

std::wstring WmiObject::text(const wchar_t* property) const {
    Variant value;
    // A null BSTR is a valid way to write an empty string, so it must be caught before the copy.
    if (!readProperty(object_, property, VT_BSTR, value) || !V_BSTR(value.get())) {
        return {};
    }
    return std::wstring(V_BSTR(value.get()), SysStringLen(V_BSTR(value.get())));
}

std::optional<int32_t> WmiObject::int32(const wchar_t* property) const {
    Variant value;
    if (!readProperty(object_, property, VT_I4, value)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(V_I4(value.get()));
}

// CoInitializeSecurity works once per process and then answers RPC_E_TOO_LATE. That is let
// through, or a second query would fail. Positive codes such as S_FALSE are successes.
bool WindowsWmiUtils::isError(HRESULT hr) {
    return hr < 0 && hr != RPC_E_TOO_LATE;
}

// `visit` runs on the calling thread, before this returns. An exception from it ends the
// enumeration and reaches the caller after the COM objects are released.
void WindowsWmiUtils::query(const std::wstring& wql,
                            const std::function<void(const WmiObject&)>& visit) {
    // Declared first so that it is destroyed last: every object below is released before COM is
    // uninitialised, on success and on every failure.
    ComApartment apartment;
    check("CoInitializeSecurity",
          CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                               RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr));

    ComPtr<IWbemLocator> locator;
    check("CoCreateInstance", CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_IWbemLocator, &locator));

    ComPtr<IWbemServices> services;
    const Bstr nameSpace(L"ROOT\\CIMV2");
    check("ConnectServer", locator->ConnectServer(nameSpace.get(), nullptr, nullptr, nullptr, 0,
                                                  nullptr, nullptr, &services));
    // Sets how calls on this connection authenticate, and lets WMI act as the calling user.
    check("CoSetProxyBlanket", CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT,
                                                 RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));

    ComPtr<IEnumWbemClassObject> enumerator;
    const Bstr language(L"WQL");
    const Bstr text(wql.c_str());
    // Returns before the results are ready, so an error in the query itself may only surface in
    // Next below.
    check("ExecQuery", services->ExecQuery(language.get(), text.get(),
                                           WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                           nullptr, &enumerator));

    for (;;) {
        ComPtr<IWbemClassObject> object;
        ULONG returned = 0;
        const HRESULT hr = enumerator->Next(WBEM_INFINITE, 1, &object, &returned);
        // No object means either the end or a failure. At the end the code is positive, so the
        // check passes and the loop stops; a negative code throws.
        if (returned == 0) {
            check("Next", hr);
            break;
        }
        visit(WmiObject(object.Get()));
    }
}

std::wstring WindowsWmiUtils::getWmiStringData(const std::wstring& wql,
                                               const std::wstring& property) {
    std::wstring result;
    // Each object overwrites the result, so the last one wins even when its property is missing:
    // "A" followed by an object without the property gives "".
    query(wql, [&](const WmiObject& object) {
        result = object.text(property.c_str());
        OutputDebugStringW((L"info---->" + result + L"\n").c_str());
    });
    return result;
}

std::optional<int32_t> WindowsWmiUtils::getWmiIntData() {
    std::optional<int32_t> result;
    // The % matches any ending, so every adapter whose name starts with "nuvro" counts. Without a
    // match the result stays absent.
    query(L"SELECT * FROM Win32_NetworkAdapter where name like 'nuvro%'",
          [&](const WmiObject& object) { result = object.int32(L"InterfaceIndex"); });
    return result;
}
