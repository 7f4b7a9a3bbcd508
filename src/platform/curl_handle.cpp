#include "platform/curl_handle.h"

#include "platform/interaction.h"
#include "platform/tls_policy.h"

#include <chrono>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A wait shorter than this never reaches the screen (no "Cancelar" flashing by on every call);
// past it the person is asked about as often.
constexpr auto kCancelCheck = std::chrono::milliseconds(100);
// libcurl's own blocking call may wait up to a whole second for an answer that TLS has already
// decrypted (the socket then looks idle); waking in short steps keeps every transfer at the
// network's pace.
constexpr int kPollMilliseconds = 10;

bool libraryReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

QString waitCancelledText() {
    return QStringLiteral("OPERAÇÃO CANCELADA PELO USUÁRIO.");
}

void CurlListFree::operator()(curl_slist* list) const noexcept {
    curl_slist_free_all(list);
}

bool append(CurlList& list, const QByteArray& line) {
    // libcurl gives back the list's head, or null leaving the list untouched.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown == nullptr)
        return false;
    (void)list.release();
    list.reset(grown);
    return true;
}

void CurlHandle::EasyCleanup::operator()(CURL* easy) const {
    curl_easy_cleanup(easy);
}

void CurlHandle::MultiCleanup::operator()(CURLM* multi) const {
    curl_multi_cleanup(multi);
}

CurlHandle::CurlHandle(const QString& caFile) : caFile_(caFile.toLocal8Bit()) {
    if (!libraryReady())
        return;
    multi_.reset(curl_multi_init());
    if (multi_)
        easy_.reset(curl_easy_init());
    applyTlsRule();
}

void CurlHandle::applyTlsRule() {
    if (easy_)
        requireVerifiedTls(easy_.get(), caFile_.constData());
}

void CurlHandle::reset() {
    if (!easy_)
        return;
    curl_easy_reset(easy_.get());
    applyTlsRule();
}

CURLcode CurlHandle::perform() {
    cancelled_ = false;
    if (!easy_)
        return CURLE_FAILED_INIT;
    Interaction& person = interaction();
    if (person.waitCancelled()) {
        cancelled_ = true;
        return CURLE_ABORTED_BY_CALLBACK;
    }
    CURLM* multi = multi_.get();
    CURL* easy = easy_.get();
    curl_multi_add_handle(multi, easy);
    auto nextCheck = Clock::now() + kCancelCheck;
    bool offered = false;
    int running = 1;
    CURLMcode state = CURLM_OK;
    while (running > 0 && state == CURLM_OK) {
        state = curl_multi_perform(multi, &running);
        if (running == 0 || state != CURLM_OK)
            break;
        state = curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        if (Clock::now() >= nextCheck) {
            offered = true;
            if (!person.keepWaiting()) {
                cancelled_ = true;
                break;
            }
            nextCheck = Clock::now() + kCancelCheck;
        }
    }
    CURLcode result = state == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    // Removing an unfinished transfer closes its connection: nothing of it is read later.
    curl_multi_remove_handle(multi, easy);
    if (offered)
        person.waitOver();
    return cancelled_ ? CURLE_ABORTED_BY_CALLBACK : result;
}

} // namespace platform
