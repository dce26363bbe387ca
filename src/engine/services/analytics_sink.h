#pragma once
// Where analytics events go: an event by name, with one named integer parameter, or with one
// named string parameter. Main thread only.
#include <cstdint>
#include <string>

namespace dl {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Events are accepted only while the sink is ready.
  virtual bool ready() const = 0;
  virtual void logEvent(const std::string& name) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter, int64_t value) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter,
                        const std::string& value) = 0;
};

}  // namespace dl
