#include "host/log.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

struct LogState {
  bool enabled = false;
  bool forcedOn = false;
  bool framePrefix = false;
  std::uint64_t frame = 0;
  Log::Sink capture;
};

// Per thread: the switches, the frame number and the capture follow the engine of the thread.
LogState& state() {
  thread_local LogState s;
  return s;
}

std::string decorate(std::string_view line) {
  const LogState& s = state();
  if (!s.framePrefix) return std::string(line);
  return std::to_string(s.frame) + "\t" + std::string(line);
}

void emit(std::FILE* stream, std::string_view line) {
  const std::string text = decorate(line);
  if (state().capture) {
    state().capture(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void Log::write(std::string_view line) {
  if (state().enabled) emit(stdout, line);
}

void Log::error(std::string_view line) { emit(stderr, line); }

void Log::setEnabled(bool on) { state().enabled = on; }
bool Log::enabled() { return state().enabled; }
void Log::setForcedOn(bool on) { state().forcedOn = on; }
bool Log::forcedOn() { return state().forcedOn; }
void Log::setFramePrefix(bool on) { state().framePrefix = on; }
void Log::setFrame(std::uint64_t frame) { state().frame = frame; }
void Log::setCapture(Sink sink) { state().capture = std::move(sink); }

LogCapture::LogCapture() {
  Log::setCapture([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::setCapture({}); }

bool LogCapture::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace host
