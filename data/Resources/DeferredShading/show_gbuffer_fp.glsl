#version 120
// The debug views of the G-buffer: albedo, normals or specular intensity.
#define SHOW_COLOR 1
#define SHOW_NORMALS 2
#define SHOW_SPECULAR 3
uniform sampler2D gBuffer0;
uniform sampler2D gBuffer1;
varying vec2 uv;

void main()
{
#if SHOW == SHOW_COLOR
    gl_FragColor = vec4(texture2D(gBuffer0, uv).rgb, 1.0);
#elif SHOW == SHOW_NORMALS
    gl_FragColor = vec4(texture2D(gBuffer1, uv).rgb * 0.5 + 0.5, 1.0);
#else
    float stored = texture2D(gBuffer1, uv).a;
    gl_FragColor = vec4(vec3(stored - 10.0 * floor(stored / 10.0)), 1.0);
#endif
}
