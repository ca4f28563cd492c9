#version 120
attribute vec4 vertex;
uniform mat4 worldViewProj;
varying vec2 uv;

void main()
{
    gl_Position = worldViewProj * vertex;
    uv = gl_MultiTexCoord0.xy;
}
