// JavaScript the page's build links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's drawing buffer at its CSS size times this ratio. The page caps it
  // (Module.maxPixelRatio, web/shell.html) where its renderer could not draw a phone's full ratio
  // in time; this replaces Emscripten's own, which returns the browser's ratio as it is.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Module.maxPixelRatio ? Math.min(ratio, Module.maxPixelRatio) : ratio;
  },
});
