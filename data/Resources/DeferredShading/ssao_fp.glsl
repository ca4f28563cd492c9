#version 120
// Darkens the scene where nearby geometry hides the hemisphere over a surface.
uniform sampler2D scene;
uniform sampler2D gBuffer0;
uniform sampler2D gBuffer1;
uniform mat4 projectionMatrixRSDepth;
uniform float far;
varying vec2 uv;
varying vec3 ray;

const float RADIUS = 0.4;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float depth = texture2D(gBuffer0, uv).a;
    vec3 position = normalize(ray) * depth * far;
    vec3 normal = normalize(texture2D(gBuffer1, uv).rgb);
    float occlusion = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        float angle = float(i) * 0.785398;
        vec3 offset = vec3(cos(angle), sin(angle), 0.5 + 0.0625 * float(i));
        offset = normalize(offset) * RADIUS * (0.4 + 0.075 * float(i));
        if (dot(offset, normal) < 0.0)
            offset = -offset;
        vec3 probe = position + offset;
        vec4 clip = projectionMatrixRSDepth * vec4(probe, 1.0);
        float seen = texture2D(gBuffer0, clip.xy / clip.w).a * far;
        if (seen > 0.0 && seen < length(probe) - 0.02 && length(probe) - seen < RADIUS * 2.0)
            occlusion += 1.0;
    }
    gl_FragColor = vec4(colour * (1.0 - occlusion / 16.0), 1.0);
}
