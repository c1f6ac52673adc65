/*
 * Moves saved files between memory and IndexedDB through Emscripten's IDBFS. A restore parks its
 * callback in a static, mounts and fills the folder, and the JavaScript completion re-enters C++
 * through corn_storage_ready, which runs the callback. Writes go the other way, with their
 * progress kept on the page's Module object.
 */
#include "platform/web/WebStorage.hpp"

#include <emscripten.h>

#include <utility>

namespace Platform::Web {

namespace {

std::function<void()>& readyCallback() {
  static std::function<void()> callback;
  return callback;
}

// JavaScript, kept as written.
// clang-format off
EM_JS(void, corn_storage_restore, (const char* folder), {
  var path = UTF8ToString(folder);
  try {
    // mkdir throws when the folder already exists; that is swallowed so that the mount still goes
    // ahead.
    FS.mkdir(path);
  } catch (e) {
  }
  FS.mount(IDBFS, {}, path);
  FS.syncfs(
      true, function(err) {
        if (err)
          console.error('storage: cannot read the saved data (' + err + '); starting without it');
        // Reached after an error too, so a failed read cannot leave the start-up waiting.
        Module['_corn_storage_ready']();
      });
});
// clang-format on

// JavaScript, kept as written.
// clang-format off
EM_JS(void, corn_storage_persist, (), {
  if (Module.cornSync === undefined) Module.cornSync = {running : false, again : false, done : 0};
  var s = Module.cornSync;
  if (s.running) {
    // Requests made during a write collapse into one: three persist() calls while one runs cause a
    // single further write, two in total.
    s.again = true;
    return;
  }
  s.running = true;
  var run = function() {
    FS.syncfs(
        false, function(err) {
          if (err) console.error('storage: cannot write the saved data (' + err + ')');
          s.done++;
          if (s.again) {
            s.again = false;
            run();
          } else {
            s.running = false;
          }
        });
  };
  run();
});
// clang-format on

EM_JS(int, corn_storage_persisted, (), { return Module.cornSync ? Module.cornSync.done : 0; });

}  // namespace

void WebStorage::restore(std::function<void()> ready) {
  readyCallback() = std::move(ready);
  corn_storage_restore(folder);
}

void WebStorage::persist() {
  corn_storage_persist();
}

int WebStorage::persisted() {
  return corn_storage_persisted();
}

}  // namespace Platform::Web

extern "C" EMSCRIPTEN_KEEPALIVE void corn_storage_ready() {
  // Taken out of the static before it runs, so a callback that sets a new one does not replace the
  // function being executed.
  auto ready = std::move(Platform::Web::readyCallback());
  if (ready) ready();
}
