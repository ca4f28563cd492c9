#version 120
attribute vec4 vertex;
uniform mat4 worldViewProj;
uniform mat4 world;
varying vec3 position_WS;

void main()
{
    gl_Position = worldViewProj * vertex;
    position_WS = (world * vertex).xyz;
}
