// The reader on the bad-files corpus: every case refused with a message that
// names the file and the problem; the sanitizers of the native build catch
// any read outside the file, any leak and any crash.
#include <gtest/gtest.h>

#include "FilterHostBadFiles.h"

TEST(FilterHostBadFiles, EveryCaseIsRefusedWithItsProblemNamed) {
  std::vector<BadFile> corpus = BadFileCorpus();
  ASSERT_GT(corpus.size(), 100u);
  for (const BadFile& bad : corpus) {
    SCOPED_TRACE(bad.name);
    Image image;
    std::string error;
    ASSERT_FALSE(DecodeImage(bad.bytes.data(), bad.bytes.size(), bad.name, image, error));
    EXPECT_EQ(error.rfind(bad.name, 0), 0u) << error;
    EXPECT_NE(error.find(bad.phrase), std::string::npos) << error;
    EXPECT_EQ(error.find("()"), std::string::npos) << error;
    EXPECT_EQ(error.find("(null)"), std::string::npos) << error;
  }
}

// Each case made from a good file: the corpus would prove nothing if its
// sources were refused too.
TEST(FilterHostBadFiles, TheSourcesOfTheCorpusAreRead) {
  std::vector<PngChunk> chunks = PngChunks(EncodePng(NoiseImage(6, 4, 3, false, 8, 9)));
  const Bytes sources[] = {PngFromChunks(chunks), EncodeJpeg(PhotoLikeImage(16, 8, 3, 8, 4), 90),
                           EncodeBmp(NoiseImage(5, 3, 3, false, 8, 2)),
                           EncodeTga(NoiseImage(7, 5, 3, true, 8, 3), false),
                           EncodeTga(NoiseImage(7, 5, 3, true, 8, 3), true),
                           EncodePsd(NoiseImage(6, 4, 3, false, 8, 5), false),
                           EncodePsd(NoiseImage(6, 4, 3, false, 8, 5), true),
                           EncodePsd(NoiseImage(6, 4, 3, false, 16, 5), false)};
  for (const Bytes& source : sources) {
    Image image;
    std::string error;
    EXPECT_TRUE(DecodeImage(source.data(), source.size(), "source", image, error)) << error;
  }
}

// A PNG holding two IDAT chunks and a text chunk, as the corpus's cuts use.
TEST(FilterHostBadFiles, ImageDataSplitOverChunksIsRead) {
  Image written = NoiseImage(6, 4, 3, false, 8, 9);
  std::vector<PngChunk> chunks = PngChunks(EncodePng(written));
  Bytes data = chunks[1].data;
  chunks[1].data.assign(data.begin(), data.begin() + 3);
  chunks.insert(chunks.begin() + 2, PngChunk{"IDAT", Bytes(data.begin() + 3, data.end())});
  chunks.insert(chunks.begin() + 1, PngChunk{"tEXt", {'a', 0, 'b'}});
  Bytes png = PngFromChunks(chunks);
  Image read;
  std::string error;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), "split.png", read, error)) << error;
  EXPECT_EQ(read.samples, written.samples);
}
