// qrPicture: the toolkit's in-memory picture, a 32-bit offscreen buffer.
//
// Window backgrounds, button faces, thumbnails of images, materials and
// swatches, and render targets are all qrPictures. Pixels are 4 bytes in
// memory order: unused (written 0 by the readers), red, green, blue; rows
// run from the top down, GetRowBytes() apart. Thumbnails travel inside
// command-stream files as the records SavePicture writes.
#pragma once

#include "platform/quickdraw/GrafPort.h"
#include "platform/quickdraw/Picture.h"

class AFileSpec;
class CommandIO;
class qrDevice;
class qrRect;

class qrPicture {
 public:
  // Largest picture made: each side fits the platform's 16-bit rectangles,
  // and the pixel count is capped so that a size read from a damaged file
  // cannot ask for an unbounded block.
  static constexpr long kMaxSide = 32767;
  static constexpr long long kMaxPixels = 1ll << 26;

  // Empty; with an id, the picture resource of that number at its own size.
  explicit qrPicture(long id = 0);
  // width x height of opaque white; empty when the size is refused. The
  // third argument is not used.
  qrPicture(long width, long height, long unused);
  // The first picture resource of the file, drawn at width x height (its own
  // size when either is 0).
  qrPicture(AFileSpec* file, long width, long height);
  // A centre crop of source (see the constructor's definition); an empty or
  // missing source gives an empty picture.
  qrPicture(qrPicture* source, int width, int height);
  qrPicture(const qrPicture&) = delete;
  // Takes other's size and a copy of its pixels; throws the platform error
  // as a 16-bit integer when the buffer cannot be made.
  qrPicture& operator=(qrPicture& other);

  virtual ~qrPicture();
  virtual bool DrawToDevice(qrDevice* device, qrRect& source, qrRect& destination);
  virtual bool DrawToDevice(qrDevice* device, long x, long y);
  virtual long ReadPicture(CommandIO& io, bool binary, bool fourBytes);
  virtual long ReadJPEGPicture(CommandIO& io, bool binary, bool unused);
  virtual long SavePicture(CommandIO& io, bool binary, bool jpeg);
  // The pixel x, y while the pixels are locked; null otherwise or outside.
  virtual unsigned char* GetPtrToDIBBits(long x, long y);
  virtual bool ReadFromDevice(qrDevice* device, qrRect& source, qrRect& destination);
  // An image file of any format the image classes read, resampled to
  // width x height. 0, or -1 (the picture is then empty) when the file
  // cannot be read or no image reader is installed.
  virtual long LoadPicture(AFileSpec* file, long width, long height);
  virtual void Initialize();
  virtual void DestroyPicture();

  // The whole picture into a rectangle of rect's size placed at the device
  // rectangle's top-left moved by rect's top-left.
  bool DrawToDevice(qrDevice* device, qrRect& rect);

  long GetWidth() const { return m_Width; }
  long GetHeight() const { return m_Height; }
  bool HasBuffer() const { return m_Buffer != nullptr; }
  GWorldPtr GetGWorld() const { return m_Buffer; }

  PixMapHandle LockQrPixels();
  void UnlockQrPixels();
  // Throws an allocation Failure for a picture without buffer.
  long GetRowBytes();

  // Replaces every other row by other's: counted from the bottom, the odd
  // rows when oddField is false, the even ones when it is true.
  void InterlaceFrames(qrPicture* other, bool oddField);

  // JPEG of the picture at quality (baseline tables) into buffer; *size
  // gives the buffer's capacity and receives the compressed length. 0, or
  // -1 when the stream did not fit or the picture is empty.
  long CompressToJPEG(unsigned char* buffer, long* size, long quality);
  // Decodes a JPEG of exactly this picture's size into it. 0 when the whole
  // image was decoded; -1 when it is not a JPEG of this size or is damaged
  // (the rows decoded before the damage are kept).
  long DecompressFromJPEG(const unsigned char* data, long size, bool threeComponents);
  // A capacity that holds the JPEG of any width x height picture.
  static long long JPEGBufferSize(long width, long height);

  // Draws a loaded picture resource into a new buffer (its own size when
  // width or height is 0) and releases the resource.
  void GeneratePicture(long width, long height);
  // The first picture resource of the file's resource fork, for
  // GeneratePicture; 0 or a platform error.
  long LoadFromFile(AFileSpec* file);

 private:
  // The deliverable's picture resource of that number, or null.
  static PicHandle GetPictureResource(long id);
  // A new buffer of width x height (the old one released); a platform error
  // when it cannot be made (the picture is then empty).
  short CreateBuffer(long width, long height);
  void FillWhite();

  long m_Height;
  long m_Width;
  PicHandle m_PictureResource;
  GWorldPtr m_Buffer;
  PixMapHandle m_LockedPixels;
  long m_PictureSize;
};
