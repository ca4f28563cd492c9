#version 120
// The quad with the view ray of each corner towards the far plane.
attribute vec4 vertex;
uniform mat4 worldViewProj;
uniform vec3 farCorner;
varying vec2 uv;
varying vec3 ray;

void main()
{
    gl_Position = worldViewProj * vertex;
    uv = gl_MultiTexCoord0.xy;
    ray = farCorner * vec3(vertex.xy, 1.0);
}
