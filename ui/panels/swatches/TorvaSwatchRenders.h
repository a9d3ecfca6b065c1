// The swatch thumbnails of the bins: the material ball, the ball lit by a
// light, the current scene as it is lit (lighting styles) and an object
// style on the preferences' sample object or on the scene's first selected
// object. Pixels beyond a render take the background. Installed for the
// swatches by PanelsStartUp.
#pragma once

class TorvaStyle;
class TorvaRenderer;
class qrPicture;

namespace swatchrenders {

// The thumbnail of a swatch at width x height; none without its member.
qrPicture* RenderThumbnail(TorvaStyle& swatch, long width, long height);

// A width x height picture of the renderer's last image: red, green and
// blue of each pixel it rendered, the grey of the background elsewhere.
qrPicture* PictureOfRender(TorvaRenderer& renderer, long width, long height);

}  // namespace swatchrenders
