/*
 * Wraps the platform's data protection in a recognisable format, for bytes and for text. init
 * places a prepared protection in the shared holder; protect and unprotect use it and give nullopt
 * while the holder is empty. The text variants build on the byte variants and add their own layer.
 */
#include "platform/user_data_protection.h"

#include "platform/platform_front.h"

namespace {

// Both marks are part of the stored format: after a change here, data written earlier would no
// longer be recognised.
const QByteArray kHeader = QByteArrayLiteral("NUVRO-PROTECTED/1\n");
const QString kTextPrefix = QStringLiteral("protected:");

}  // namespace

std::unique_ptr<DataProtection>& UserDataProtection::holder() {
    static std::unique_ptr<DataProtection> protection;
    return protection;
}

QCoro::Task<bool> UserDataProtection::init() {
    if (holder()) {
        co_return true;
    }
    auto protection = PlatformFront::current().createDataProtection();
    if (!protection || !co_await protection->prepare()) {
        co_return false;
    }
    // Stored only once prepare has succeeded, so a failed init leaves the holder empty and can be
    // tried again.
    holder() = std::move(protection);
    co_return true;
}

void UserDataProtection::install(std::unique_ptr<DataProtection> protection) {
    holder() = std::move(protection);
}

bool UserDataProtection::isReady() {
    return holder() != nullptr;
}

bool UserDataProtection::isProtected(const QByteArray& data) {
    return data.startsWith(kHeader);
}

std::optional<QByteArray> UserDataProtection::protect(const QByteArray& plain) {
    if (!holder()) {
        return std::nullopt;
    }
    auto sealed = holder()->protect(plain);
    if (!sealed) {
        return std::nullopt;
    }
    return kHeader + *sealed;
}

std::optional<QByteArray> UserDataProtection::unprotect(const QByteArray& data) {
    if (!holder() || !isProtected(data)) {
        return std::nullopt;
    }
    // Drops the 18 header bytes that protect put in front; the platform sees just its own sealed
    // data.
    return holder()->unprotect(data.mid(kHeader.size()));
}

bool UserDataProtection::isProtectedText(const QString& text) {
    return text.startsWith(kTextPrefix);
}

std::optional<QString> UserDataProtection::protectText(const QString& plain) {
    auto sealed = protect(plain.toUtf8());
    if (!sealed) {
        return std::nullopt;
    }
    // Gives "protected:" and then Base64 of header plus sealed bytes, so unprotectText peels off
    // prefix, Base64 and header in that order.
    return kTextPrefix + QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> UserDataProtection::unprotectText(const QString& text) {
    if (!isProtectedText(text)) {
        return std::nullopt;
    }
    // Strict decoding: an invalid character gives nullopt here instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(text.mid(kTextPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    auto plain = unprotect(*decoded);
    if (!plain) {
        return std::nullopt;
    }
    return QString::fromUtf8(*plain);
}
