/*
 * Gathers images and texts into pairs of parallel arrays, handles beside starting alphas, and
 * later writes each element's alpha as its stored value times a factor. A shared index ties each
 * pair together.
 */
#include "game/motion/graphic_alphas.h"

namespace game::SystemFunc::motion_runs {
namespace {

template <class G>
void Collect(const host::Node& root, std::vector<host::Ref<G>>& elements, std::vector<float>& alphas) {
  for (G* graphic : root.getComponentsInChildren<G>()) {
    elements.emplace_back(graphic);
    alphas.push_back(graphic->color().a);
  }
}

template <class G>
void Dim(const std::vector<host::Ref<G>>& elements, const std::vector<float>& alphas, float factor) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    G* graphic = elements[i].get();
    // A destroyed element keeps its slot, so later indices still match their alphas.
    if (!graphic) continue;
    host::Color color = graphic->color();
    // Scales the gathered alpha, not the current one, so calls never compound: 0.8 at factor 0.5
    // gives 0.4 each time.
    color.a = alphas[i] * factor;
    graphic->setColor(color);
  }
}

}  // namespace

GraphicAlphas GraphicAlphas::Gather(const host::Node& root) {
  GraphicAlphas gathered;
  Collect(root, gathered.images_, gathered.imageAlphas_);
  Collect(root, gathered.texts_, gathered.textAlphas_);
  return gathered;
}

void GraphicAlphas::setAlphaFactor(float factor) const {
  Dim(images_, imageAlphas_, factor);
  Dim(texts_, textAlphas_, factor);
}

}  // namespace game::SystemFunc::motion_runs
