/*
 * Supplies the built-in garage and finds bikes and riders by number, entry 0 standing in for a bad
 * one.
 */
#include "game/garage/garage.h"

namespace game {

Garage fallbackGarage() {
  Garage g;
  BikeSpec bike;
  bike.name = "Standard";
  bike.figures = {180.0f, 8.0f};
  g.bikes.push_back(bike);
  g.riders.push_back({"Rider", RiderLook{}});
  g.costOfProduct = {0};
  return g;
}

// The list must not be empty, since front() needs an entry; with 3 bikes, -1 and 3 both give bike
// 0.
const BikeSpec& bikeOrFirst(const Garage& garage, int index) {
  if (index < 0 || index >= static_cast<int>(garage.bikes.size())) return garage.bikes.front();
  return garage.bikes[static_cast<size_t>(index)];
}

const RiderSpec& riderOrFirst(const Garage& garage, int index) {
  if (index < 0 || index >= static_cast<int>(garage.riders.size())) return garage.riders.front();
  return garage.riders[static_cast<size_t>(index)];
}

}  // namespace game
