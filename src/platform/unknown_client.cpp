/*
 * Answers each client operation with NotImplementedError: the plain methods throw at the call, the
 * coroutines when awaited.
 */
#include "platform/unknown_client.h"

#include "platform/not_implemented_error.h"

QStringList UnknownClient::getOtherVpnList() {
    throw NotImplementedError();
}

QCoro::Task<QString> UnknownClient::getDefaultInterfaceName() {
    throw NotImplementedError();
    // Never reached, but co_return makes this a coroutine, which stores the exception in its task.
    co_return QString();
}

int UnknownClient::getDerirezeBufferSize() {
    throw NotImplementedError();
}

bool UnknownClient::isUseDerireze() {
    throw NotImplementedError();
}

QCoro::Task<QStringList> UnknownClient::pickMultiImage() {
    throw NotImplementedError();
    co_return QStringList();
}
