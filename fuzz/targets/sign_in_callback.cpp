// The request target a browser (or anything else on this machine) sends to the sign-in's
// loopback listener.
#include "fuzz_target.h"

#include "account/login_callback_listener.h"

NUVRO_FUZZ_TARGET(sign_in_callback) {
    const SignInCallback callback = SignInCallback::fromTarget(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    callback.isSignInCallback();
    callback.isComplete();
}
