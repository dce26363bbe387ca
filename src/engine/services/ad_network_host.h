#pragma once
// Holds the run's advertising service and gives it the frame's real time at the start of every
// frame (a deterministic network delivers its due events there, before any frame step).
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/services/ad_service.h"

namespace dl {

class Engine;

class AdNetworkHost final : public EngineSystem {
 public:
  explicit AdNetworkHost(Engine& engine) : engine_(engine) {}
  ~AdNetworkHost() override;

  // The service in use; a deterministic local network with default settings unless one was
  // chosen with use().
  AdService& service();
  void use(std::unique_ptr<AdService> service) { service_ = std::move(service); }

  void frameStart() override;

 private:
  Engine& engine_;
  std::unique_ptr<AdService> service_;
};

}  // namespace dl
