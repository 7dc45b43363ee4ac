// The world's BMP files decoded here, as the page loads them, instead of by
// the browser's image decoder: the browser decodes a picture only through an
// <img> and a task of its own for each, which the game's start waited for.
// Only the plain kind of BMP the game's worlds are drawn in (an info header
// of 40 bytes, 24 bits a pixel, uncompressed, every row in the file) is
// decoded here, to the pixels the browser's decoder gives it; any other file
// goes to the browser as before (emscripten_sdl.js, decodePictures).

var LibraryBmpPictures = {
  $bmpPictures__deps: ['$emscriptenSdl'],
  $bmpPictures__postset: 'emscriptenSdl.decodePictures(/\\.bmp$/i, bmpPictures.decode);',
  $bmpPictures: {
    // The picture in `bytes` as an ImageData, or null when it is not of the
    // plain kind.
    decode: function(bytes) {
      if (bytes.length < 54 || bytes[0] !== 0x42 /* B */ || bytes[1] !== 0x4d /* M */) {
        return null;
      }
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var offset = view.getUint32(10, true);
      var headerSize = view.getUint32(14, true);
      var width = view.getInt32(18, true);
      var height = view.getInt32(22, true);
      var planes = view.getUint16(26, true);
      var depth = view.getUint16(28, true);
      var compression = view.getUint32(30, true);
      if (headerSize !== 40 || planes !== 1 || depth !== 24 || compression !== 0 || width <= 0 ||
          height === 0 || height === -2147483648 || offset < 54) {
        return null;
      }
      var rows = Math.abs(height);
      var stride = Math.ceil(width * 3 / 4) * 4;
      // Far beyond any world's picture: the browser's decoder is left with it.
      if (width > 16384 || rows > 16384 || offset + stride * rows > bytes.length) {
        return null;
      }
      var image = new ImageData(width, rows);
      // A pixel a word: opaque RGBA as canvas pixels read little-endian.
      var pixels = new Uint32Array(image.data.buffer);
      var to = 0;
      for (var y = 0; y < rows; ++y) {
        // Rows go up from the bottom unless the height is negative.
        var from = offset + stride * (height > 0 ? rows - 1 - y : y);
        for (var x = 0; x < width; ++x) {
          pixels[to++] = 0xff000000 | bytes[from] << 16 | bytes[from + 1] << 8 | bytes[from + 2];
          from += 3;
        }
      }
      return image;
    },
  },
};

mergeInto(LibraryManager.library, LibraryBmpPictures);
