/*
 * Runs one background thread that reads batches from the outbox, posts each as JSON through
 * libcurl and publishes the last delivered seq in an atomic. The main thread steers it with flags
 * and one condition variable, and collects its queued log lines under the same mutex. Shutdown has
 * two stages: finishing_ forbids a new batch, and stop_ then aborts a transfer still running.
 */
#include "platform/analytics_desktop/CollectorSender.hpp"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

#include "platform/analytics_desktop/EventOutbox.hpp"

namespace Platform::AnalyticsDesktop {

namespace {

std::once_flag curlInitialised;

// libcurl takes any return value other than size * count as a write error, so the whole body is
// claimed while it is dropped. Without a callback libcurl would print it to stdout.
size_t discardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

// libcurl calls this during a transfer, and a nonzero result makes curl_easy_perform give up with
// an error.
int abortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

std::string batchBody(const std::vector<OutboxEvent>& events) {
  nlohmann::ordered_json batch = nlohmann::ordered_json::array();
  for (const OutboxEvent& e : events) {
    nlohmann::ordered_json item;
    item["id"] = e.id;
    item["name"] = e.name;
    nlohmann::ordered_json params =
        nlohmann::ordered_json::parse(e.params, nullptr, /*allow_exceptions=*/false);
    if (params.is_discarded()) {
      // A row someone edited by hand: it still goes out, as its text, rather
      // than blocking every batch behind it.
      item["params_text"] = e.params;
    } else {
      item["params"] = std::move(params);
    }
    item["created_ms"] = e.createdMs;
    batch.push_back(std::move(item));
  }
  // Invalid UTF-8 becomes a replacement character. The default handler would throw, and an
  // exception leaving the thread would end the process.
  return batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string seconds(std::chrono::milliseconds d) {
  auto ms = d.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

}  // namespace

CollectorSender::CollectorSender(SenderOptions options) : options_(std::move(options)) {
  // A limit of 0 would read no rows, which run() takes for an empty outbox.
  if (options_.batchSize < 1) options_.batchSize = 1;
  std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  thread_ = std::thread([this] { run(); });
}

CollectorSender::~CollectorSender() {
  stop();
}

void CollectorSender::stop() {
  // A second call, such as the destructor's after an explicit stop(), ends here because the thread
  // was already joined.
  if (!thread_.joinable()) return;
  {
    // No new batch starts; one in flight may finish within the grace, so
    // that a batch the collector took is known as delivered.
    std::unique_lock<std::mutex> lock(mutex_);
    finishing_ = true;
    cv_.notify_all();
    // The wait releases the mutex, which run() needs to set finished_, and ends early once it has.
    cv_.wait_for(lock, options_.stopGrace, [&] { return finished_; });
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void CollectorSender::wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = true;
  }
  cv_.notify_one();
}

void CollectorSender::takeLogLines(std::vector<LogLine>& out) {
  if (!hasLines_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (LogLine& l : lines_) out.push_back(std::move(l));
  lines_.clear();
  hasLines_ = false;
}

void CollectorSender::say(LogLevel level, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({level, std::move(text)});
  hasLines_ = true;
}

bool CollectorSender::pause(std::chrono::milliseconds d) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wake() notifies the same variable, but the predicate ignores wake_, so a flush does not cut a
  // back-off short.
  cv_.wait_for(lock, d, [&] { return stop_ || finishing_; });
  return !stop_ && !finishing_;
}

void CollectorSender::run() {
  std::unique_ptr<OutboxReader> reader;
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (curl) {
    curl_easy_setopt(curl, CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
    // Progress callbacks are off by default; without this abortWhenStopping would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
  } else {
    say(LogLevel::Error, "analytics: no HTTP client could be made; events stay in the outbox");
  }

  int64_t sentUpTo = 0;
  std::chrono::milliseconds backoff = options_.firstBackoff;
  bool failing = false;
  std::vector<OutboxEvent> batch;
  while (curl) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [&] { return wake_ || stop_ || finishing_; });
      if (stop_ || finishing_) break;
      // Cleared before the outbox is read, so a wake() that arrives while sending sets it again
      // and causes another pass.
      wake_ = false;
    }
    // Send until the outbox has nothing after what was delivered.
    while (!stop_ && !finishing_) {
      std::string error;
      if (!reader) reader = OutboxReader::open(options_.outbox, error);
      if (!reader || !reader->next(sentUpTo, options_.batchSize, batch, error)) {
        // Dropping the reader makes the next try open a fresh connection.
        reader.reset();
        if (!failing) say(LogLevel::Error, error + "; trying again in " + seconds(backoff));
        failing = true;
        if (!pause(backoff)) break;
        backoff = std::min(backoff * 2, options_.maxBackoff);
        continue;
      }
      if (batch.empty()) break;
      std::string body = batchBody(batch);
      // libcurl keeps the pointer and does not copy, so body has to live until curl_easy_perform
      // returns.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      CURLcode rc = curl_easy_perform(curl);
      long status = 0;
      if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      // A batch answered 2xx is delivered even when the sender is stopping.
      if (rc == CURLE_OK && status >= 200 && status < 300) {
        // Rows come in seq order, so the last one is the highest. The next read starts after it,
        // even while the main thread has yet to delete the delivered rows.
        sentUpTo = batch.back().seq;
        delivered_.store(sentUpTo, std::memory_order_release);
      }
      if (stop_ || finishing_) break;
      if (rc == CURLE_OK && status >= 200 && status < 300) {
        backoff = options_.firstBackoff;
        if (failing)
          say(LogLevel::Info, "analytics: collector " + options_.host + " takes events again");
        failing = false;
        continue;
      }
      if (!failing) {
        std::string why = rc == CURLE_OK ? "answered HTTP " + std::to_string(status)
                                         : std::string("unreachable: ") + curl_easy_strerror(rc);
        say(LogLevel::Warning, "analytics: collector " + options_.host + " " + why +
                                   "; events stay in the outbox and are sent again");
      }
      failing = true;
      if (!pause(backoff)) break;
      // With the default options the waits are 1, 2, 4, 8, 16, 32 and then 60 s, as 64 is cut to
      // the maximum. Only a 2xx answer sets the wait back to the first.
      backoff = std::min(backoff * 2, options_.maxBackoff);
    }
  }
  curl_slist_free_all(headers);
  if (curl) curl_easy_cleanup(curl);
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  cv_.notify_all();
}

}  // namespace Platform::AnalyticsDesktop
