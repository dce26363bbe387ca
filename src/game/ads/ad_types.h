#pragma once
// Banner sizes and screen positions the game asks for (the ad service's own values, passed
// through unchanged), the wanted state of a banner slot, and the listener of a rewarded
// interstitial.
#include "engine/services/ad_types.h"

namespace game {

using AdSize = dl::BannerSize;            // SmartBanner (full width) or MediumRectangle (300 x 250)
using AdPosition = dl::AdScreenPosition;  // Top, TopRight, BottomRight

enum class BannerStatus { Showing = 0, Hiding = 1 };

class IRewardedInterstitialHandler {
 public:
  virtual ~IRewardedInterstitialHandler() = default;
  virtual void onRewardGranted() = 0;
  virtual void onRewardAdDismissedBeforeGrant() = 0;
};

}  // namespace game
