// The rating panel of the gameplay scene: a row of stars the player taps, and a submit that sends a
// high rating to the game's store page and records a low one, so the panel is not offered again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class RateUSScript : public hd::Component {
 public:
  /// A rating submitted at this star index or above sends the player to the store page, whatever the
  /// number of stars.
  static constexpr int kStoreRating = 3;

  /// The star buttons from left to right; each carries an Image.
  std::vector<hd::ObjectRef> stars;
  /// Sprites (names in the UI's sprite library) of a star not lit and of a lit one.
  std::string NormalSprite;
  std::string RateUsSprite;

  /// Lights stars 0 to `index` and unlights the rest (through each image's override sprite).
  void RateUs(int index);
  /// Index 3 or above: opens the store page; below: sets "Rated" to 1. Then closes the panel.
  void Submit();
  /// Closes the panel; "Rated" is left as it is.
  void CancelRateus();

  /// The star last tapped (0 before any).
  int tapped() const { return temp; }

 private:
  int temp = 0;
};

}  // namespace game
