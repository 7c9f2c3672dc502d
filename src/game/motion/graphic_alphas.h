#pragma once
// The UI images and texts of a node's subtree with the alpha each had when gathered: what the
// blink and the fade motions dim and then put back. Private to the motion library.

#include <vector>

#include "host/node.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace game::SystemFunc::motion_runs {

class GraphicAlphas {
 public:
  // The images, then the texts, on `root` and below it in the host's order, inactive nodes
  // skipped (so nothing at all for an inactive root). Taken once and never refreshed.
  static GraphicAlphas Gather(const host::Node& root);

  // Every image, then every text: colour = (its current red, green, blue; start alpha x factor).
  // Elements destroyed since the gathering are passed over.
  void setAlphaFactor(float factor) const;
  // Every element's alpha back to its start value, colour channels as they are now.
  void restore() const { setAlphaFactor(1.0f); }

 private:
  std::vector<host::Ref<host::Image>> images_;
  std::vector<float> imageAlphas_;
  std::vector<host::Ref<host::Text>> texts_;
  std::vector<float> textAlphas_;
};

}  // namespace game::SystemFunc::motion_runs
