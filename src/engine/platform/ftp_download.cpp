#include "engine/platform/ftp_download.h"

#include <curl/curl.h>

#include <memory>

#include "engine/platform/shared_library.h"

namespace zor {
namespace {

// The transfer library is loaded when a download first needs it. Linked to the program, it and the
// twenty-five libraries that it needs in turn were loaded and resolved at every start: a third of the time
// that a batch run took to reach its first line, for a check that most runs never make.
struct TransferLibrary {
  SharedLibrary Library = SharedLibrary::OfTheSystem("libcurl.so.4");
  decltype(&curl_global_init) GlobalInit =
      Library.FindFunction<decltype(curl_global_init)>("curl_global_init");
  decltype(&curl_easy_init) Init = Library.FindFunction<decltype(curl_easy_init)>("curl_easy_init");
  decltype(&curl_easy_setopt) SetOption =
      Library.FindFunction<decltype(curl_easy_setopt)>("curl_easy_setopt");
  decltype(&curl_easy_perform) Perform =
      Library.FindFunction<decltype(curl_easy_perform)>("curl_easy_perform");
  decltype(&curl_easy_cleanup) Cleanup =
      Library.FindFunction<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
  decltype(&curl_easy_strerror) ErrorText =
      Library.FindFunction<decltype(curl_easy_strerror)>("curl_easy_strerror");

  bool IsComplete() const { return GlobalInit && Init && SetOption && Perform && Cleanup && ErrorText; }
};

// Null when the library is missing or does not start.
const TransferLibrary* StartedTransferLibrary() {
  static const TransferLibrary library;
  static const bool started = library.IsComplete() && library.GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started ? &library : nullptr;
}

struct Transfer {
  const DownloadRequest& Request;
  std::string Bytes;
  bool TooLong = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Bytes.size() + bytes > transfer.Request.MostBytes) {
    transfer.TooLong = true;
    return 0;  // which ends the transfer with an error
  }
  transfer.Bytes.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  return !transfer.Request.KeepGoing || transfer.Request.KeepGoing() ? 0 : 1;
}

bool IsFtp(const std::string& url) { return url.starts_with("ftp://") || url.starts_with("ftps://"); }

}  // namespace

DownloadResult DownloadFile(const DownloadRequest& request) {
  if (!IsFtp(request.Url)) return {.Error = "not an ftp:// or ftps:// address"};
  const TransferLibrary* const curl = StartedTransferLibrary();
  if (!curl) return {.Error = "the transfer library did not start"};
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer_handle(curl->Init(), curl->Cleanup);
  if (!transfer_handle) return {.Error = "the transfer library did not start"};

  Transfer transfer{request};
  char error[CURL_ERROR_SIZE] = "";
  CURL* handle = transfer_handle.get();
  curl->SetOption(handle, CURLOPT_URL, request.Url.c_str());
  curl->SetOption(handle, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl->SetOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
  // The login is anonymous: a password that the user keeps in ~/.netrc would cross the network in the clear.
  curl->SetOption(handle, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl->SetOption(handle, CURLOPT_FTP_USE_EPSV, 1L);  // passive
  curl->SetOption(handle, CURLOPT_NOSIGNAL, 1L);
  // The connection includes the server's greeting; a server that never greets ends at the first time-out.
  curl->SetOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.TimeOutMs));
  curl->SetOption(handle, CURLOPT_TIMEOUT_MS, 2L * request.TimeOutMs);
  curl->SetOption(handle, CURLOPT_WRITEFUNCTION, Receive);
  curl->SetOption(handle, CURLOPT_WRITEDATA, &transfer);
  curl->SetOption(handle, CURLOPT_XFERINFOFUNCTION, Progress);
  curl->SetOption(handle, CURLOPT_XFERINFODATA, &transfer);
  curl->SetOption(handle, CURLOPT_NOPROGRESS, 0L);
  curl->SetOption(handle, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl->Perform(handle);
  if (code != CURLE_OK) {
    return {.Error = transfer.TooLong ? "the file is too long" : (error[0] ? error : curl->ErrorText(code))};
  }
  return {.Succeeded = true, .Bytes = std::move(transfer.Bytes)};
}

}  // namespace zor
