// What the UI hands the renderer: quads in draw order, alpha, slicing,
// rotation, text glyphs; and the pictures behind them (sprites, decoded textures).

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextureDecoder.h"
#include "platform/ui/UiShapes.h"
#include "support/TestPictures.h"

using namespace engine;
using engine::testing::UiTestScene;

namespace {

// Builds a list straight from the scene's current state, without running an engine frame. Each
// call starts from an empty list, so a test can change a widget, call this again and compare.
UiDrawList Draw(UiTestScene& t) {
    UiDrawList list;
    t.ui->BuildDrawList(t.engine, list);
    return list;
}

// Tests that need real glyphs call this first and skip when it returns false. Both styles must
// load, since the text tests use Regular and Bold. It opens a FontLibrary of its own, so the check
// leaves the one inside the UI under test untouched.
bool FontsAvailable() {
    FontLibrary fonts;
    return fonts.Get(FontStyle::Regular, 32) != nullptr && fonts.Get(FontStyle::Bold, 32) != nullptr;
}

}  // namespace

TEST(UiDrawList, HierarchyOrderAlphaAndActivity) {
    UiTestScene t;
    Image* back = UiFactory::CreateImage(*t.scene, "Back", t.Root(), RectLayout::Fill(), Vec4(1, 0, 0, 1));
    Image* front = UiFactory::CreateImage(*t.scene, "Front", &back->GetGameObject(),
                                          RectLayout::Anchored(Anchor::kCenter, {0, 0}, {100, 100}), Vec4(0, 0, 1, 0.5f));
    Image* hidden = UiFactory::CreateImage(*t.scene, "Hidden", t.Root(), RectLayout::Fill(), Vec4(0, 1, 0, 1));
    // Deactivated before the first draw, so three images exist but two quads are expected. The
    // green fill must not appear even though its Image component is still enabled.
    hidden->GetGameObject().SetActive(false);

    UiDrawList list = Draw(t);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].colour, Vec4(1, 0, 0, 1));  // the parent first
    EXPECT_EQ(list.quads[1].colour, Vec4(0, 0, 1, 0.5f));
    // On the 1280x720 test screen the centre is (640, 360). A centred 100x100 element therefore
    // starts at 640 - 50 = 590 and 310. The rect holds x, y, width and height.
    EXPECT_EQ(list.quads[1].rect, Vec4(590, 310, 100, 100));
    EXPECT_EQ(list.quads[1].texture, nullptr);

    // A panel's group alpha multiplies everything below it; alpha 0 draws nothing.
    auto* group = back->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    list = Draw(t);
    ASSERT_EQ(list.quads.size(), 2u);
    // The group sits on the parent itself, so it dims the parent's own quad (1 * 0.5) as well as
    // the child's, whose colour already had alpha 0.5 (0.5 * 0.5 = 0.25).
    EXPECT_FLOAT_EQ(list.quads[0].colour.a, 0.5f);
    EXPECT_FLOAT_EQ(list.quads[1].colour.a, 0.25f);
    group->SetAlpha(0.0f);
    EXPECT_TRUE(Draw(t).quads.empty());
    // Back to full alpha before the next check: with the group still at 0 there would be no quads
    // at all, and the count of 1 below could not show the effect of disabling one image.
    group->SetAlpha(1.0f);

    // Disabling the component removes just its own quad. The parent keeps drawing, which leaves
    // one.
    front->SetEnabled(false);
    EXPECT_EQ(Draw(t).quads.size(), 1u);
}

TEST(UiDrawList, RenderRegistersTheListInServices) {
    UiTestScene t;
    UiFactory::CreateImage(*t.scene, "Back", t.Root(), RectLayout::Fill(), Vec4(1));
    // Before the first frame the lookup must give null, which proves that the list found below was
    // put there by Frame and not by the set-up of the scene.
    EXPECT_EQ(t.engine.GetServices().Get<UiDrawList>(), nullptr);
    t.engine.Frame(1.0 / 60.0);
    const UiDrawList* list = t.engine.GetServices().Get<UiDrawList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->quads.size(), 1u);
    EXPECT_EQ(list->quads[0].rect, Vec4(0, 0, 1280, 720));
}

TEST(UiDrawList, ScreenSizeChangeReLaysOutTheNextFrame) {
    UiTestScene t;
    UiFactory::CreateImage(*t.scene, "Corner", t.Root(), RectLayout::Anchored(Anchor::kTopRight, {-10, -10}, {100, 50}), Vec4(1));
    // y grows upwards and the offset is applied to the element's top-right corner: 1280 - 10 - 100
    // = 1170 and 720 - 10 - 50 = 660.
    EXPECT_EQ(Draw(t).quads[0].rect, Vec4(1170, 660, 100, 50));
    // The expected scale is 1.5, the ratio of the heights (1080 / 720), and not that of the widths
    // (2400 / 1280 = 1.875). Offsets and sizes both grow by it: 10 becomes 15, 100 becomes 150 and
    // 50 becomes 75.
    t.Resize(2400, 1080);
    const Vec4 r = Draw(t).quads[0].rect;
    EXPECT_NEAR(r.x, 2400 - 15 - 150, 1e-3f);
    EXPECT_NEAR(r.y, 1080 - 15 - 75, 1e-3f);
    EXPECT_NEAR(r.z, 150, 1e-3f);
}

TEST(UiDrawList, RotatedElementsTurnTheirQuads) {
    UiTestScene t;
    Image* needle = UiFactory::CreateImage(*t.scene, "speedNeedle", t.Root(),
                                           RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 20}, {0, 0.5f}), Vec4(1));
    needle->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 120));
    const UiDrawList list = Draw(t);
    ASSERT_EQ(list.quads.size(), 1u);
    // The turn is carried beside the rect, which stays unrotated. Whoever draws the quad has to
    // turn it about the rect's own centre, and that is why the centre has to be right as well.
    EXPECT_NEAR(list.quads[0].rotationDegrees, 120.0f, 1e-3f);
    // Turned about its pivot (the left end, at the screen centre): the quad's centre moves with it.
    const Vec2 centre(list.quads[0].rect.x + list.quads[0].rect.z * 0.5f, list.quads[0].rect.y + list.quads[0].rect.w * 0.5f);
    // The needle is 200 long with its pivot at the left end, so its centre lies 100 from the
    // pivot. Unturned it would be at (740, 360); at 120 degrees it is 640 - 50 = 590 across and
    // about 360 + 86.6 = 446.6 up.
    EXPECT_NEAR(centre.x, 640 + 100 * std::cos(120 * kDegToRad), 1e-3f);
    EXPECT_NEAR(centre.y, 360 + 100 * std::sin(120 * kDegToRad), 1e-3f);
}

TEST(UiDrawList, SlicedImagesKeepTheirCorners) {
    UiTestScene t;
    SpritePtr rounded = UiShapes::RoundedRect(10);
    // The border is what makes an image draw as nine slices. Without one the panel would not
    // split, and reading quads 4 and 8 below would go past the end of the list.
    ASSERT_TRUE(rounded->HasBorder());
    UiFactory::CreateImage(*t.scene, "Panel", t.Root(), RectLayout::Anchored(Anchor::kBottomLeft, {0, 0}, {300, 100}, {0, 0}), Vec4(1), rounded);
    const UiDrawList list = Draw(t);
    // The slices come row by row from the bottom left, so index 0 is the bottom-left corner, 4 the
    // middle and 8 the top-right corner. The middle takes what the 10-wide borders leave: 300 - 20
    // = 280 by 100 - 20 = 80.
    ASSERT_EQ(list.quads.size(), 9u);
    EXPECT_EQ(list.quads[0].rect, Vec4(0, 0, 10, 10));     // bottom-left corner unstretched
    EXPECT_EQ(list.quads[4].rect, Vec4(10, 10, 280, 80));  // the stretched middle
    EXPECT_EQ(list.quads[8].rect, Vec4(290, 90, 10, 10));  // top-right corner
    // The bottom-left corner samples the bottom-left of the picture (v grows downwards).
    const Vec4 uv = list.quads[0].uv;
    EXPECT_FLOAT_EQ(uv.x, 0.0f);
    EXPECT_FLOAT_EQ(uv.w, 1.0f);
    // uv holds left, top, right and bottom. The top of this corner piece must still lie in the
    // lower half of the picture, or the slice would reach past its own corner.
    EXPECT_GT(uv.y, 0.5f);
}

TEST(UiShapesPictures, RoundedCornersAreTransparentAndTheFaceOpaque) {
    SpritePtr s = UiShapes::RoundedRect(12);
    const Texture& tex = *s->GetTexture();
    // Pixels are four bytes each, stored row by row, with alpha as the fourth, hence the * 4 + 3.
    auto alphaAt = [&](int x, int y) { return tex.Pixels()[(static_cast<size_t>(y) * tex.Width() + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(tex.Width() - 1, tex.Height() - 1), 0);
    EXPECT_EQ(alphaAt(tex.Width() / 2, tex.Height() / 2), 255);
    EXPECT_EQ(alphaAt(0, tex.Height() / 2), 255);  // straight edge: full
    // Compares the pointers and not the pictures: asking again with the same radius must hand back
    // the same sprite.
    EXPECT_EQ(UiShapes::RoundedRect(12), s);         // made once
}

TEST(UiShapesPictures, CirclesAndRingsCoverTheirShapes) {
    // Every shape is 40 pixels across, so (20, 20) is the centre. The ring's band is 4 thick,
    // which puts y = 2 in the middle of the band at the top, while y = 1 on the circle lies just
    // inside its edge.
    const struct {
        const char* name;
        SpritePtr sprite;
        int x, y, alpha;
    } cases[] = {
        {"circle corner", UiShapes::Circle(40), 0, 0, 0},       {"circle centre", UiShapes::Circle(40), 20, 20, 255},
        {"circle rim", UiShapes::Circle(40), 20, 1, 255},       {"ring corner", UiShapes::Ring(40, 4), 0, 0, 0},
        {"ring hole", UiShapes::Ring(40, 4), 20, 20, 0},        {"ring band", UiShapes::Ring(40, 4), 20, 2, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture& tex = *c.sprite->GetTexture();
        // Asserted rather than expected because the next line uses 40 as the row length; with
        // another width it would read the wrong pixel or run off the end.
        ASSERT_EQ(tex.Width(), 40);
        EXPECT_EQ(tex.Pixels()[(static_cast<size_t>(c.y) * 40 + static_cast<size_t>(c.x)) * 4 + 3], c.alpha);
    }
}

TEST(SpriteCut, RectangleFromTheBottomLeftMapsToTextureCoordinates) {
    auto tex = Texture::Solid(200, 100, 255, 255, 255);
    // The rectangle is given as two corners in pixels, counted from the bottom left of a 200x100
    // texture. Across, that gives 50 / 200 = 0.25 and 150 / 200 = 0.75. Its upper edge is 25 from
    // the bottom, so 75 from the top: v = 0.75.
    SpritePtr s = Sprite::Create(tex, UiRect{{50, 0}, {150, 25}}, Vec2(0.5f, 0));
    ASSERT_NE(s, nullptr);
    const Vec4 uv = s->Uv();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.z, 0.75f);
    EXPECT_FLOAT_EQ(uv.y, 0.75f);  // top of the cut, v measured from the texture's top
    EXPECT_FLOAT_EQ(uv.w, 1.0f);
    EXPECT_EQ(s->Pivot(), Vec2(0.5f, 0));
    // A rectangle past the texture is clamped.
    SpritePtr big = Sprite::Create(tex, UiRect{{100, 50}, {400, 400}});
    // Just the far corner is pulled in, from (400, 400) to the texture's (200, 100). The near
    // corner is inside already and stays where it was.
    EXPECT_EQ(big->Rect(), (UiRect{{100, 50}, {200, 100}}));
    // With no texture to cut from, the result is a null sprite, so callers have to check it.
    EXPECT_EQ(Sprite::Create(nullptr, UiRect{}), nullptr);
}

// ---- text ----------------------------------------------------------------------

TEST(TextDecoding, Utf8AndLatin1BytesGiveLatin1CodePoints) {
    // The two bytes C3 A9 join into one code point: the low five bits of the first (3) shifted up
    // by six, plus the low six bits of the second (0x29), make 0xE9.
    EXPECT_EQ(DecodeText("A\xC3\xA9"), (std::vector<std::uint32_t>{'A', 0xE9}));  // UTF-8 é
    // In UTF-8, E9 would open a three-byte sequence. Neither one here is followed by continuation
    // bytes, so each is taken as a character by itself and the 't' between them is not swallowed.
    EXPECT_EQ(DecodeText("\xE9t\xE9"), (std::vector<std::uint32_t>{0xE9, 't', 0xE9}));  // Latin-1 bytes
    EXPECT_EQ(DecodeText("\xC3"), (std::vector<std::uint32_t>{0xC3}));  // cut-off sequence
}

TEST(TextLayout, GlyphsAlignWrapAndScaleWithTheScreen) {
    if (!FontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
    UiTestScene t;
    Text* text = UiFactory::CreateText(*t.scene, "Speed_text", t.Root(),
                                       RectLayout::Anchored(Anchor::kBottomLeft, {100, 100}, {400, 100}, {0, 0}), "Hello",
                                       40.0f, Vec4(1), TextAnchor::MiddleLeft);
    UiDrawList list = Draw(t);
    // One quad for each letter of "Hello".
    ASSERT_EQ(list.quads.size(), 5u);
    for (const UiQuad& q : list.quads) ASSERT_NE(q.texture, nullptr);
    // The tolerance leaves room for the blank space a font puts beside a letter, so the quad need
    // not start exactly on the box edge.
    EXPECT_NEAR(list.quads[0].rect.x, 100.0f, 6.0f);  // starts at the left edge
    const float glyphHeight = list.quads[0].rect.w;   // "H": about 0.73 of the size
    EXPECT_GT(glyphHeight, 20.0f);
    EXPECT_LT(glyphHeight, 40.0f);

    text->SetAlignment(TextAnchor::MiddleRight);
    list = Draw(t);
    // This refers into the list, so it must not be used after the list is assigned again below.
    const UiQuad& last = list.quads.back();
    // The box runs from 100 to 100 + 400 = 500, and right alignment ends the last glyph there.
    EXPECT_NEAR(last.rect.x + last.rect.z, 500.0f, 6.0f);

    // Twice the screen: twice the pixels, from a larger baked font.
    t.Resize(2560, 1440);
    list = Draw(t);
    // The height may differ from an exact doubling by up to 2 pixels, as glyph boxes of a font
    // baked at another size need not scale perfectly.
    EXPECT_NEAR(list.quads[0].rect.w, glyphHeight * 2.0f, 2.0f);

    // Shadowed text draws every glyph twice, the shadow first.
    t.Resize(1280, 720);
    text->SetShadow(true);
    list = Draw(t);
    ASSERT_EQ(list.quads.size(), 10u);
    // With five letters, quads 0 to 4 are the dark shadows and 5 to 9 the glyphs in the text's own
    // colour. Drawing all shadows first keeps one letter's shadow from covering its neighbour.
    EXPECT_LT(list.quads[0].colour.r, 0.5f);
    EXPECT_EQ(list.quads[5].colour, Vec4(1));
}

TEST(TextLayout, WrapsAtWordsAndKeepsExplicitLineBreaks) {
    if (!FontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
    FontLibrary fonts;
    const Font& font = *fonts.Get(FontStyle::Regular, 32);
    // The text belongs to no scene here; Lines needs no more than a font and a width, so wrapping
    // can be tested without a canvas.
    Text text("Watch 3 Videos to Unlock!", 32.0f);
    EXPECT_EQ(text.Lines(font, 2000.0f).size(), 1u);
    const auto lines = text.Lines(font, 180.0f);
    // A lower bound, because the exact number of lines depends on the font's widths. The loop then
    // checks that a break leaves no empty line behind.
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_FALSE(line.empty());
    text.SetWrap(false);
    EXPECT_EQ(text.Lines(font, 180.0f).size(), 1u);
    text.SetText("one\ntwo");
    // Wrapping is still off from above, so this also shows that a newline in the text breaks the
    // line regardless of that setting.
    EXPECT_EQ(text.Lines(font, 2000.0f).size(), 2u);
    // Latin-1 letters have glyphs of their own (not the '?' fallback).
    EXPECT_NE(font.Find(0xE9), font.Find('?'));
    // A character that the font has no glyph for gets the question mark's glyph instead of null.
    EXPECT_EQ(font.Find(0x263A), font.Find('?'));
}

TEST(TextLayout, ShrinkToFitDrawsAWideNumberSmallerWithinItsBoxAndLeavesAShortOneAlone) {
    if (!FontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
    FontLibrary fonts;
    const Font& font = *fonts.Get(FontStyle::Bold, 40);
    const UiRect box{Vec2(100.0f, 0.0f), Vec2(260.0f, 60.0f)};
    // Gives the smallest rectangle around all glyph boxes. It starts inside out, with a huge
    // minimum and a hugely negative maximum, so that the first glyph sets both corners. With no
    // glyphs it stays inside out.
    auto extent = [](const std::vector<Text::PlacedGlyph>& glyphs) {
        UiRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& g : glyphs) {
            r.min = glm::min(r.min, g.box.min);
            r.max = glm::max(r.max, g.box.max);
        }
        return r;
    };
    Text text("1234567890", 40.0f, Vec4(1.0f), TextAnchor::MiddleRight, FontStyle::Bold);
    text.SetWrap(false);
    // Right-aligned text that is too wide spills out on the left. The box begins at 100, so a left
    // edge between 0 and 100 shows that the number really overflows before shrinking is turned on.
    EXPECT_GT(extent(text.LayOut(font, box)).min.x, 0.0f);
    EXPECT_LT(extent(text.LayOut(font, box)).min.x, box.min.x) << "too wide for the box as it is";

    text.SetShrinkToFit(true);
    const UiRect fitted = extent(text.LayOut(font, box));
    EXPECT_GE(fitted.min.x, box.min.x - 0.5f);
    EXPECT_LE(fitted.max.x, box.max.x + 0.5f);
    // Guards against shrinking too far: the fitted number must still fill more than 144 of the 160
    // available.
    EXPECT_GT(fitted.Width(), box.Width() * 0.9f) << "only as much smaller as it must be";
    EXPECT_LT(text.DrawnSize(font, box.Width()), 40.0f);

    text.SetText("1000");
    // Exact equality is intended: text that already fits must get its set size back untouched and
    // must not be enlarged to fill the box.
    EXPECT_EQ(text.DrawnSize(font, box.Width()), 40.0f);
}

// ---- decoded pictures -------------------------------------------------------------

namespace {
// Encodes RGBA rows, top first, into a PNG in memory; rgba must hold w * h * 4 bytes. The writer
// takes a plain function pointer, so the lambda captures nothing and reaches the output vector
// through ctx. It appends, which stays right however many pieces the data arrives in.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}
}  // namespace

TEST(TextureDecoding, PngRoundTripsAndBadDataIsRefused) {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 10, 20, 30, 40};
    const auto png = EncodePng(2, 2, px);
    std::string error;
    TexturePtr tex = TextureDecoder::Decode(png.data(), png.size(), &error);
    ASSERT_NE(tex, nullptr) << error;
    EXPECT_EQ(tex->Width(), 2);
    EXPECT_EQ(tex->Height(), 2);
    // The exact match also shows that colours are not multiplied by alpha on loading: 10, 20, 30
    // with alpha 40 come back unchanged.
    EXPECT_EQ(tex->Pixels(), px);  // rows from the top, as stored

    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(TextureDecoder::Decode(junk.data(), junk.size(), &error), nullptr);
    EXPECT_FALSE(error.empty());

    const auto wide = EncodePng(64, 2, std::vector<std::uint8_t>(64 * 2 * 4, 200));
    // The last argument lowers the size limit to 32. The height of 2 is well within it, so a
    // single side that is too long is enough for refusal.
    EXPECT_EQ(TextureDecoder::Decode(wide.data(), wide.size(), &error, 32), nullptr);
    EXPECT_NE(error.find("exceeds"), std::string::npos);
    EXPECT_EQ(TextureDecoder::LoadFile("/nonexistent/picture.png", &error), nullptr);
}

TEST(TextureDecoding, APngDeclaringAHugeSizeIsRefusedByThatSize) {
    // Both sides too large, then the width alone, then the height alone at one past the default
    // limit of 4096.
    for (const auto& [w, h] : {std::pair<std::uint32_t, std::uint32_t>{60000, 60000}, {5000, 10}, {10, 4097}}) {
        const std::string png = test_support::PngDeclaring(w, h);
        std::string error;
        EXPECT_EQ(TextureDecoder::Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), &error), nullptr);
        // The message has to name the declared size, for example "picture of 5000x10 exceeds
        // 4096". That tells this refusal apart from a failure later in decoding.
        EXPECT_NE(error.find("picture of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds 4096"),
                  std::string::npos)
            << error;
    }
}

TEST(TextureDecoding, FormatsOutsidePngJpegGifAndBmpAreRefusedByTheirFirstBytes) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Samples that contain zero bytes are built with an explicit length or count, since a
    // std::string made from a plain literal would stop at the first zero.
    const Case cases[] = {
        // A portable pixmap whose header overflows the library's number reader.
        {"PNM", "P66\r" + std::string(47, '2') + "8BPS\n33t" + std::string(2, '\0') + "ttt}" + std::string(19, 't') +
                    ":IHDRtt\r\b"},
        {"PSD", "8BPS" + std::string(40, '\0')},
        {"HDR", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n" + std::string(8, '\x7f')},
        {"TGA", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x20\x08", 18) + std::string(4, '\xff')},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(TextureDecoder::Decode(data, c.bytes.size(), &error), nullptr) << c.name;
        // Checking the wording matters: a null result alone could also come from a decoder that
        // tried the data and gave up.
        EXPECT_NE(error.find("format we take"), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TextureDecoding, AJpegWithAnOversizedHuffmanTableIsRefusedBeforeDecoding) {
    // Start of image, then a table header that claims 16 x 255 codes: the decoding
    // library would write them past its 256-entry array.
    std::string jpeg = "\xff\xd8\xff\xc4";
    // Sixteen counts of 255 add up to 4080 codes. The length of 3 is passed explicitly so that the
    // zero byte at the end of the first piece is kept.
    jpeg += std::string("\x10\x12\x00", 3) + std::string(16, '\xff') + std::string(300, '\x07');
    std::string error;
    EXPECT_EQ(TextureDecoder::Decode(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size(), &error), nullptr);
    EXPECT_NE(error.find("Huffman table"), std::string::npos) << error;
}

TEST(TextureDecoding, APngWhoseChunkClaimsMoreBytesThanItHasIsRefused) {
    std::vector<std::uint8_t> px(4 * 3 * 4, 90);
    auto png = EncodePng(4, 3, px);
    // Make the first data chunk claim 2 GB: the library would allocate them before reading.
    const std::string bytes(png.begin(), png.end());
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A PNG chunk starts with its length in four bytes, highest first, directly before its type.
    // Setting the two upper bytes to 7f ff makes it at least 0x7fff0000, just under 2 GB.
    png[idat - 4] = 0x7f;
    png[idat - 3] = 0xff;
    std::string error;
    EXPECT_EQ(TextureDecoder::Decode(png.data(), png.size(), &error), nullptr);
    EXPECT_NE(error.find("chunk longer"), std::string::npos) << error;

    // An empty data chunk before the real one.
    auto good = EncodePng(4, 3, px);
    const std::string goodBytes(good.begin(), good.end());
    // Steps back over the length field, so that the extra chunk goes in before the whole chunk and
    // not between its length and its type.
    const size_t at = goodBytes.find("IDAT") - 4;
    // A complete chunk: length zero, the type, no data, and the checksum, which covers the type
    // alone here. It is well formed, so the refusal has to come from its emptiness.
    const std::uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    good.insert(good.begin() + static_cast<std::ptrdiff_t>(at), std::begin(empty), std::end(empty));
    EXPECT_EQ(TextureDecoder::Decode(good.data(), good.size(), &error), nullptr);
    EXPECT_NE(error.find("empty data chunk"), std::string::npos) << error;
}

TEST(UiDrawList, MirroredElementsFlipTheirPicture) {
    UiTestScene t;
    auto tex = Texture::Solid(8, 8, 255, 255, 255);
    Image* arrow = UiFactory::CreateImage(*t.scene, "leftArrow", t.Root(),
                                          RectLayout::Anchored(Anchor::kCenter, {0, 0}, {100, 50}), Vec4(1), Sprite::FromTexture(tex));
    arrow->GetTransform().SetLocalScale(Vec3(-1, 1, 1));
    UiDrawList list = Draw(t);
    ASSERT_EQ(list.quads.size(), 1u);
    // The pivot is in the middle, so mirroring leaves the rect in place: 640 - 50 = 590 and 360 -
    // 25 = 335. Width stays positive and rotation zero; the swapped u values alone carry the flip.
    EXPECT_EQ(list.quads[0].rect, Vec4(590, 335, 100, 50));
    EXPECT_EQ(list.quads[0].rotationDegrees, 0.0f);
    EXPECT_EQ(list.quads[0].uv, Vec4(1, 0, 0, 1));  // u runs right to left
}

TEST(UiDrawList, CanvasesThatSurviveSceneChangesKeepDrawing) {
    UiTestScene t;
    t.engine.Scenes().Register("Next", [](Scene& s) {
        UiFactory::CreateImage(s, "NextBg", &UiFactory::CreateCanvas(s)->GetGameObject(), RectLayout::Fill(), Vec4(0, 1, 0, 1));
    });
    Canvas* overlay = UiFactory::CreateCanvas(*t.scene, "Overlay", 5);
    UiFactory::CreateImage(*t.scene, "Fade", &overlay->GetGameObject(), RectLayout::Fill(), Vec4(0, 0, 0, 0.5f));
    UiFactory::CreateImage(*t.scene, "Old", t.Root(), RectLayout::Fill(), Vec4(1, 0, 0, 1));
    // Has to come before LoadScene, so that the overlay is already marked when the old scene goes.
    // The red "Old" image is not marked and must vanish, which is why two quads are expected and
    // not three.
    t.engine.DontDestroyOnLoad(overlay->GetGameObject());
    t.engine.Scenes().LoadScene("Next");
    const UiDrawList list = Draw(t);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].colour, Vec4(0, 1, 0, 1));     // the new scene's canvas
    // The overlay was created before the new scene's canvas and is still drawn after it, so age
    // does not decide the order here.
    EXPECT_EQ(list.quads[1].colour, Vec4(0, 0, 0, 0.5f));  // the surviving overlay on top
}

namespace {

/// A widget changed between two frames: the quads kept from the first must not
/// hide the change from the second.
struct KeptQuadsCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. Each case changes what it needs and ignores the other arguments.
    void (*change)(Image& panel, Text& label, GameObject& group);
};
// GoogleTest finds this by argument type, so it has to stay in the same namespace as the struct.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const KeptQuadsCase& c, std::ostream* os) { *os << c.name; }

/// The quads compared by what shows: a picture by its size (a font's atlas is
/// baked anew when the fonts are dropped).
void ExpectSameQuads(const UiDrawList& kept, const UiDrawList& fresh) {
    // Stops here when the counts differ, since the loop indexes both lists by the first one's
    // size. An ASSERT in a helper leaves the helper alone; the calling test runs on.
    ASSERT_EQ(kept.quads.size(), fresh.quads.size());
    for (size_t i = 0; i < kept.quads.size(); ++i) {
        SCOPED_TRACE(i);
        const UiQuad& a = kept.quads[i];
        const UiQuad& b = fresh.quads[i];
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(a.uv, b.uv);
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_EQ(a.rotationDegrees, b.rotationDegrees);
        // Both must have a texture or neither; asserting it lets the block below dereference b's
        // after testing only a's.
        ASSERT_EQ(a.texture == nullptr, b.texture == nullptr);
        if (a.texture != nullptr) {
            EXPECT_EQ(a.texture->Width(), b.texture->Width());
            EXPECT_EQ(a.texture->Height(), b.texture->Height());
        }
    }
}

class UiKeptQuads : public ::testing::TestWithParam<KeptQuadsCase> {};

TEST_P(UiKeptQuads, FollowEveryChange) {
    if (!FontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
    UiTestScene t;
    GameObject* group = &UiFactory::CreateRect(*t.scene, "Group", t.Root(), RectLayout::Fill())->GetGameObject();
    // The GroupAlpha case fetches this component and uses it without a null check, so it must
    // exist for the whole suite.
    group->AddComponent<CanvasGroup>();
    Image* panel = UiFactory::CreatePanel(*t.scene, "Panel", group,
                                          RectLayout::Anchored(Anchor::kCenter, {0, 0}, {400, 200}), Vec4(0.2f, 0.3f, 0.4f, 1), 20);
    Text* label = UiFactory::CreateText(*t.scene, "Label", &panel->GetGameObject(), RectLayout::Fill(),
                                        "Speed: 120 km/h", 32.0f);
    // This draw gives the UI something to keep. Without it the draw after the change would be the
    // first layout, and a stale quad could never show up.
    const UiDrawList before = Draw(t);
    ASSERT_FALSE(before.quads.empty());
    GetParam().change(*panel, *label, *group);
    const UiDrawList kept = Draw(t);
    // Dropping the fonts makes every widget lay itself out afresh.
    t.ui->Fonts().SetFontPath(FontStyle::Regular, FontLibrary::kRegularPath);
    t.ui->Fonts().SetFontPath(FontStyle::Bold, FontLibrary::kBoldPath);
    // The earlier list's textures are still read here, after the fonts were dropped, so quads must
    // keep their textures usable beyond that point.
    ExpectSameQuads(kept, Draw(t));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiKeptQuads,
    ::testing::Values(
        KeptQuadsCase{"Nothing", [](Image&, Text&, GameObject&) {}},
        KeptQuadsCase{"Text", [](Image&, Text& l, GameObject&) { l.SetText("Speed: 95 km/h"); }},
        KeptQuadsCase{"FontSize", [](Image&, Text& l, GameObject&) { l.SetFontSize(40.0f); }},
        KeptQuadsCase{"Style", [](Image&, Text& l, GameObject&) { l.SetStyle(FontStyle::Bold); }},
        KeptQuadsCase{"Alignment", [](Image&, Text& l, GameObject&) { l.SetAlignment(TextAnchor::UpperLeft); }},
        KeptQuadsCase{"Wrap", [](Image&, Text& l, GameObject&) {
                          // Long enough to need several lines in the 400-wide panel, so that
                          // turning wrapping off really changes the layout.
                          l.SetText("a long line of words that wraps in its box when it may");
                          l.SetWrap(false);
                      }},
        KeptQuadsCase{"LineSpacing", [](Image&, Text& l, GameObject&) {
                          // Line spacing shows only when there is more than one line.
                          l.SetText("one\ntwo");
                          l.SetLineSpacing(1.6f);
                      }},
        KeptQuadsCase{"ShrinkToFit", [](Image&, Text& l, GameObject&) {
                          l.SetText("a very long read-out that does not fit its box");
                          // With wrapping on, the long text could break into lines instead of
                          // overrunning the width, and there would be less for shrinking to do.
                          l.SetWrap(false);
                          l.SetShrinkToFit(true);
                      }},
        KeptQuadsCase{"Shadow", [](Image&, Text& l, GameObject&) { l.SetShadow(true); }},
        KeptQuadsCase{"Colour", [](Image& p, Text&, GameObject&) { p.SetColour(Vec4(1, 0, 0, 1)); }},
        KeptQuadsCase{"Tint", [](Image& p, Text& l, GameObject&) {
                          p.SetTint(Vec4(0.5f));
                          l.SetTint(Vec4(0.5f));
                      }},
        KeptQuadsCase{"Sprite", [](Image& p, Text&, GameObject&) { p.SetSprite(nullptr); }},
        KeptQuadsCase{"PicturesNewPixels", [](Image& p, Text&, GameObject&) {
                          // The sprite and texture objects stay the same while size and pixels
                          // change beneath them, so comparing pointers would miss it. 128 * 128 *
                          // 4 is the byte count for RGBA.
                          p.GetSprite()->GetTexture()->SetPixels(128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 255));
                      }},
        KeptQuadsCase{"ImageType", [](Image& p, Text&, GameObject&) { p.SetType(ImageType::Simple); }},
        KeptQuadsCase{"BorderScale", [](Image& p, Text&, GameObject&) { p.SetBorderScale(2.0f); }},
        KeptQuadsCase{"Moved", [](Image& p, Text&, GameObject&) {
                          // The label is a child of the panel, so its glyph quads have to move
                          // too, although nothing on the label itself was changed.
                          p.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({120, -40});
                      }},
        KeptQuadsCase{"Resized", [](Image& p, Text&, GameObject&) {
                          // The label fills the panel, so halving the panel also halves the box
                          // its text is laid out in.
                          p.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({200, 100});
                      }},
        KeptQuadsCase{"Scaled", [](Image& p, Text&, GameObject&) { p.GetTransform().SetLocalScale(Vec3(1.2f)); }},
        KeptQuadsCase{"Turned", [](Image& p, Text&, GameObject&) { p.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 20)); }},
        KeptQuadsCase{"GroupAlpha", [](Image&, Text&, GameObject& g) { g.GetComponent<CanvasGroup>()->SetAlpha(0.4f); }}),
    [](const ::testing::TestParamInfo<KeptQuadsCase>& info) { return std::string(info.param.name); });

}  // namespace
