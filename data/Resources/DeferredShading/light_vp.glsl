#version 120
// Sphere and cone light volumes, placed in the world like any mesh.
attribute vec4 vertex;
uniform mat4 worldViewProj;

void main()
{
    gl_Position = worldViewProj * vertex;
}
