// Browser functions the game's code calls that the page decides (web-start.js).
mergeInto(LibraryManager.library, {
  // The canvas's pixels per CSS pixel: the device's own, held to the page's cap
  // (SDL sizes the canvas from it).
  emscripten_get_device_pixel_ratio: function () {
    if (Module['pixelRatio']) return Module['pixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
