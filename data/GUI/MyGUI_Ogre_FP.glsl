#version 120
// Skin or glyph texel tinted by the widget's colour.
uniform sampler2D guiTexture;

varying vec4 guiColour;
varying vec2 guiUv;

void main()
{
    gl_FragColor = texture2D(guiTexture, guiUv) * guiColour;
}
