#version 120
// Screen quads already in clip space; turned upside down like the projection
// when the target is a flipped texture, so its winding and rows match.
attribute vec4 vertex;
uniform float flip;

void main()
{
    gl_Position = vec4(vertex.x, vertex.y * flip, 0.0, 1.0);
}
