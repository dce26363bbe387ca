#pragma once
// The bikes and riders a player can choose, with their looks, the bikes' tuning and the shop's
// price table. Read from assets/garage.json (garage_file.h describes the format); the menu's
// showrooms, the wallet's price table and the ride's set-up all take their numbers from here, so
// the lists can never disagree in length.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace game {

// How a bike looks: colours of its parts and the shape of a few of them.
struct BikeLook {
  dl::Color paint{0.95f, 0.4f, 0.05f, 1};   // tank, fenders, side plates
  dl::Color trim{0.1f, 0.1f, 0.1f, 1};      // stripe on the paint, number plate
  dl::Color frame{0.08f, 0.08f, 0.09f, 1};  // frame and swing arm
  dl::Color seat{0.05f, 0.05f, 0.05f, 1};
  dl::Color rims{0.7f, 0.72f, 0.75f, 1};
  std::string tank = "round";     // round, slim or block
  std::string exhaust = "low";    // low, high or twin
  std::string fenders = "short";  // short or long
  int number = 1;                 // race number on the plate
};

// How a bike rides, on top of the standard bike's tuning.
struct BikeRideTuning {
  float power = 1.0f;       // × engine torque
  float boost = 1.0f;       // × engine torque while boosting
  float grip = 1.0f;        // × tyre friction stiffness
  float topSpeed = 220.0f;  // speed units, the forward speed limit
};

// The figures the stats panel shows; a test rides each bike and holds them to the ride.
struct BikeFigures {
  float topSpeed = 0.0f;   // speed units reached at full throttle on the flat
  float zeroTo100 = 0.0f;  // s from standstill to speed 100
};

struct BikeSpec {
  std::string name;
  BikeLook look;
  BikeRideTuning tuning;
  BikeFigures figures;
};

// How a rider looks: the colours the rider's body is dressed in.
struct RiderLook {
  dl::Color suit{0.15f, 0.3f, 0.75f, 1};
  dl::Color trim{1, 1, 1, 1};  // stripes and shoulder panels of the suit
  dl::Color helmet{0.95f, 0.95f, 0.95f, 1};
  dl::Color visor{0.1f, 0.1f, 0.12f, 1};
  dl::Color gloves{0.1f, 0.1f, 0.1f, 1};
  dl::Color boots{0.1f, 0.1f, 0.1f, 1};
};

struct RiderSpec {
  std::string name;
  RiderLook look;
};

struct Garage {
  std::vector<BikeSpec> bikes;    // bike n is entry n; bike 0 is always available
  std::vector<RiderSpec> riders;  // rider n is entry n; rider 0 is always available
  // Coins by product number: bike n and rider n both cost entry n. Covers every bike and rider.
  std::vector<int32_t> costOfProduct;
  int32_t videoReward = 500;  // coins of one free-coins video
};

// One bike and one rider with the standard tuning: what the game rides when the garage file
// is refused.
Garage fallbackGarage();

// The bike of `index`, or bike 0 when there is none of that number.
const BikeSpec& bikeOrFirst(const Garage& garage, int index);
const RiderSpec& riderOrFirst(const Garage& garage, int index);

}  // namespace game
