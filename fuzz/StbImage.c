/* The picture decoder's implementation, for the fuzz build only. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
